// The searches of a classified result list: one per preset category of the library and
// classification mark, each narrowing the library's expression by the category's
// condition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "frame/extension.h"

namespace lawsearch::search {

struct CategorySet {
  std::string condition;   // the category's condition (column name filled in)
  std::string expression;  // what was searched
  engine::Handle select_id = 0;
  engine::ResultInfo info;
};

struct CategorySearch {
  std::string field;               // the classifying field's code; empty when none
  bool classified = false;         // false: a plain list of one category (nothing searched)
  std::vector<CategorySet> sets;   // the categories in preset order, their sets open
  bool failed = false;             // a category search failed: `sets` is empty, the
  std::string error;               // sets made before it are released; the engine's text
};

// The category searches of `library` under `mark` over `expression`, sorted by `sort`.
// Plain (classified false) when the combination has no preset categories or the
// library's field table lacks the classifying field.
CategorySearch SearchCategories(const frame::SearchExtension& ext, std::string_view library, int mark,
                                std::string_view expression, std::string_view sort);

// Releases the sets of `search` (a list that keeps none open).
void ReleaseCategories(engine::Engine& engine, CategorySearch& search);

}  // namespace lawsearch::search
