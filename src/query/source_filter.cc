/*
 * Turns comma-separated selector codes into one parenthesised OR condition for the engine. Both
 * builders check the selector kind, split the value, look each item up in their own fixed table
 * and join what they found. They differ on an unknown item: the source filter searches it as a
 * literal source code, the selection filter drops it.
 */
#include "query/source_filter.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/expression.h"

namespace lawsearch::query {
namespace {

using ItemCondition = std::pair<std::string_view, std::string_view>;

// The items of a comma-separated selector value, empty items skipped.
std::vector<std::string_view> SplitItems(std::string_view value) {
  // The items are views into `value`, so its text must outlive them. "11,,12," gives 11 and 12:
  // the empty item is skipped, and the loop ends once the last comma is removed.
  std::vector<std::string_view> items;
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view item = value.substr(0, comma);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return items;
}

// Items match exactly, without trimming. The binding must stay a reference, because the returned
// address points into the table, which outlives the call only because both tables are static.
const std::string_view* Lookup(const std::vector<ItemCondition>& table, std::string_view item) {
  for (const auto& [code, condition] : table) {
    if (code == item) return &condition;
  }
  return nullptr;
}

// "(" + conditions joined by " OR " + ")"; empty when there are none.
std::string JoinAlternatives(const std::vector<std::string>& conditions) {
  // Returning early keeps an empty list from becoming "()". A repeated item repeats its condition,
  // which leaves the result of the OR unchanged.
  if (conditions.empty()) return {};
  std::string out = "(";
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (i > 0) out.append(" OR ");
    out.append(conditions[i]);
  }
  out.append(")");
  return out;
}

}  // namespace

std::string BuildSourceFilter(std::string_view kind, std::string_view value) {
  static const std::vector<ItemCondition> kSources = {
      {"11", "(数据来源=%#b027#%)"},
      {"12", "(数据来源=%#b029#%)"},
      {"13", "(数据来源=%#b028#%)"},
      {"14", "(数据来源=%#b002#%)"},
      {"15", "(数据来源=%#b009#%)"},
      {"16", "(数据来源=%#b026#%)"},
      {"17", "(数据来源=%#b039#%)"},
      {"18", "(数据来源=%#b034#%)"},
      {"19",
       "(数据来源=%#b001#%,%#b003#%,%#b004#%,%#b005#%,%#b006#%,%#b007#%,%#b008#%,%#b010#%,"
       "%#b030#%,%#b031#%,%#b032#%,%#b033#%)"},
      {"21", "(数据来源=%#a32004#%)"},
      {"22", "((数据来源!=#a32%#) AND (数据来源!=%#1000%#%) AND (数据来源=%#a%))"},
      {"23", "(((数据来源!=%#a32004#%) AND (数据来源=%#a32%#%)) OR (数据来源=%#1000#%))"},
      {"99", "((全文=%评析%) AND (终审日期<2002))"},
  };
  if (kind != "list_laiyuan" || value.empty()) return {};
  std::vector<std::string> conditions;
  for (std::string_view item : SplitItems(value)) {
    if (const std::string_view* fixed = Lookup(kSources, item)) {
      conditions.emplace_back(*fixed);
    } else {
      // A source code as typed, one literal value whatever it holds.
      conditions.push_back("(数据来源=%#" + engine::EscapeValue(item) + "#%)");
    }
  }
  return JoinAlternatives(conditions);
}

std::string BuildSelectionFilter(std::string_view kind, std::string_view value) {
  static const std::vector<ItemCondition> kSelections = {
      {"01", "(数据来源=%#b027#%)"}, {"02", "(数据来源=%#b029#%)"},
      {"03", "(数据来源=%#b028#%)"}, {"04", "(数据来源=%#b002#%)"},
      {"05", "(数据来源=%#b009#%)"}, {"06", "(类别=%#001%#%)"},
      {"07", "(经典案例=#002#)"},
  };
  if (kind != "list_jingxuan" || value.empty()) return {};
  std::vector<std::string> conditions;
  for (std::string_view item : SplitItems(value)) {
    // An unknown item adds nothing here, so 01,55 gives just the condition of 01 in the outer
    // parentheses, and 55 alone gives an empty filter.
    if (const std::string_view* fixed = Lookup(kSelections, item)) conditions.emplace_back(*fixed);
  }
  return JoinAlternatives(conditions);
}

}  // namespace lawsearch::query
