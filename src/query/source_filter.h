// The data-source and selected-case selectors of the case search: each selected item
// (comma-separated codes) stands for a fixed condition on 数据来源 or a related column.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::query {

// For kind list_laiyuan and a non-empty value: the conditions of the items, joined by
// " OR " and enclosed in parentheses; 11,12 gives
// ((数据来源=%#b027#%) OR (数据来源=%#b029#%)). An item without a fixed condition
// names a source code: 55 gives ((数据来源=%#55#%)). Empty for another kind, an empty
// value or a value without items.
std::string BuildSourceFilter(std::string_view kind, std::string_view value);

// For kind list_jingxuan: as BuildSourceFilter over the selection items 01-07; other
// items add nothing, and the result is empty when no item has a condition.
std::string BuildSelectionFilter(std::string_view kind, std::string_view value);

}  // namespace lawsearch::query
