/*
 * Lists a table with one search and copies the chosen columns of each record in the result to rows
 * of text, holding the result handle in a guard meanwhile.
 */
#include "update/table_rows.h"

#include "engine/result_guard.h"

namespace lawsearch::update {

bool ReadTableRows(engine::Engine& engine, engine::Handle connection, std::string_view table,
                   std::initializer_list<std::string_view> columns, std::vector<std::vector<std::string>>* rows) {
  engine::ResultInfo info;
  engine::Handle result = engine.Search(connection, &info, table, "", "");
  if (result <= 0) return false;
  engine::ResultGuard guard(engine, result);
  rows->reserve(rows->size() + static_cast<std::size_t>(info.records));
  for (int i = 0; i < info.records; ++i) {
    std::vector<std::string> row;
    for (std::string_view column : columns) {
      std::string value;
      // A negative return means the field could not be read; the empty value still takes its
      // place, so a column has the same position in each row.
      if (engine.ReadField(result, &value, i, column, 1023) < 0) value.clear();
      row.push_back(std::move(value));
    }
    rows->push_back(std::move(row));
  }
  return true;
}

}  // namespace lawsearch::update
