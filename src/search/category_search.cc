/*
 * Runs one engine search per preset category and hands the open result sets back in a
 * CategorySearch. The classifying field leads to its column name, which replaces the placeholder
 * in the condition list; each condition is then joined to the caller's expression and searched in
 * preset order. The sets stay open until ReleaseCategories is called on them.
 */
#include "search/category_search.h"

#include "search/category_presets.h"
#include "search/expression_join.h"
#include "text/find.h"

namespace lawsearch::search {
namespace {

constexpr int kErrorTextBytes = 256;

// An empty list gives one empty condition, not none, so the caller has to rule that out first.
std::vector<std::string> SplitConditions(std::string_view list) {
  std::vector<std::string> conditions;
  for (;;) {
    std::size_t end = list.find(';');
    conditions.emplace_back(list.substr(0, end));
    if (end == std::string_view::npos) return conditions;
    list.remove_prefix(end + 1);
  }
}

}  // namespace

CategorySearch SearchCategories(const frame::SearchExtension& ext, std::string_view library, int mark,
                                std::string_view expression, std::string_view sort) {
  CategorySearch out;
  out.field = ClassifyField(library, mark);
  const std::string column = FieldColumnName(library, out.field);
  const std::string list = CategoryConditions(library, mark);
  if (column.empty() || list.empty()) return out;
  out.classified = true;
  engine::Engine& engine = ext.engine();
  for (std::string& condition : SplitConditions(text::ReplaceAll(list, kColumnPlaceholder, column))) {
    CategorySet set;
    set.expression = AndExpressions(expression, condition);
    // Moved only after the expression has been built from it.
    set.condition = std::move(condition);
    set.select_id = engine.Search(ext.m_engine.m_hConnection, &set.info, library, set.expression, sort);
    if (set.select_id == 0) {
      // Read before anything else can overwrite the thread's error.
      out.error = ext.WithoutSetupPath(engine.EngineErrorText(kErrorTextBytes));
      out.failed = true;
      // The failed set was never added to the list, so only sets with a nonzero id are freed.
      ReleaseCategories(engine, out);
      return out;
    }
    out.sets.push_back(std::move(set));
  }
  return out;
}

void ReleaseCategories(engine::Engine& engine, CategorySearch& search) {
  for (const CategorySet& set : search.sets) engine.FreeResult(set.select_id);
  search.sets.clear();
}

}  // namespace lawsearch::search
