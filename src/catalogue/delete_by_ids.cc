/*
 * Deletes records by id in two phases: the whole list is checked first, then the deletes run in
 * batches. IdColumnOf supplies the table's id column, IdExpressions builds one condition per batch
 * from the checked numbers, and the engine runs them in turn. Batches already deleted are not
 * restored when a later one fails. An empty id list builds no expressions and succeeds with a
 * count of 0.
 */
#include "catalogue/delete_by_ids.h"

#include <algorithm>

#include "catalogue/id_columns.h"
#include "text/convert.h"
#include "text/readable.h"
#include "text/trim.h"

namespace lawsearch::catalogue {

namespace {

// Ids per delete: one condition with alternatives, column='1','2',...
constexpr std::size_t kBatch = 500;

// A record number: an optional minus sign and 1 to 20 digits.
bool IsRecordNumber(std::string_view id) {
  // The sign goes first so that the limit of 20 counts digits only; a lone "-" is then empty and
  // refused.
  if (!id.empty() && id.front() == '-') id.remove_prefix(1);
  // IdExpressions puts the numbers between quotes without escaping, so it depends on this
  // digits-only rule.
  return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> IdExpressions(std::string_view column, const std::vector<std::string_view>& numbers) {
  std::vector<std::string> expressions;
  // With 1200 numbers the batches start at 0, 500 and 1000 and hold 500, 500 and 200.
  for (std::size_t start = 0; start < numbers.size(); start += kBatch) {
    std::string expression = std::string(column) + "=";
    for (std::size_t i = start; i < std::min(numbers.size(), start + kBatch); ++i) {
      if (i > start) expression += ",";
      expression += "'";
      expression += numbers[i];
      expression += "'";
    }
    expressions.push_back(std::move(expression));
  }
  return expressions;
}

bool DeleteByIds(engine::Engine& engine, engine::Handle connection, std::string_view table,
                 const std::vector<std::string>& ids, IdDelete* outcome, std::string* error) {
  *outcome = IdDelete{};
  std::optional<IdColumn> id = IdColumnOf(table);
  if (!id) {
    *error = "cannot remove records by id from " + text::GbkToUtf8(table).text + ": not a table of the catalogue";
    return false;
  }
  outcome->column = id->column;
  outcome->none = id->none;
  // A known table without an id column counts as success; the caller tells it apart by
  // has_id_column, which is still false.
  if (id->column.empty()) return true;
  outcome->has_id_column = true;
  // Every id is checked first: an id list either applies or is refused whole.
  std::vector<std::string_view> numbers;
  numbers.reserve(ids.size());
  for (const std::string& raw : ids) {
    std::string_view number = text::TrimBlanks(raw);
    if (!IsRecordNumber(number)) {
      *error = "cannot remove records from " + std::string(table) + ": the id " + text::ReadableBytes(raw) +
               " is not a record number";
      return false;
    }
    numbers.push_back(number);
  }
  for (const std::string& expression : IdExpressions(id->column, numbers)) {
    int removed = engine.DeleteRecords(connection, table, expression);
    if (removed < 0) {
      *error = "removing records from " + std::string(table) + " by " + text::GbkToUtf8(id->column).text +
               " failed: " + text::GbkToUtf8(engine.EngineErrorText(256)).text;
      return false;
    }
    outcome->removed += removed;
  }
  return true;
}

}  // namespace lawsearch::catalogue
