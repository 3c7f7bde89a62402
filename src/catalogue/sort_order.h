// Default sort orders of result lists, per library.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::catalogue {

// The engine column that puts compiled editions first in chl, when the table has it.
inline constexpr std::string_view kEditionSortColumn = "编著排序";

// The sort expression of a library's result lists ("-发布日期", "+TGid,+CGid,+ItemNum");
// empty for an empty code or a code without one (codes compare exactly). For chl it asks
// the engine whether the table has the column 编著排序.
std::string DefaultSort(std::string_view code, const frame::EngineConnection& connection);

// Whether engine table `table` has a column named 编著排序; false without a connection or
// when the engine cannot list the table's fields.
bool HasSortField(std::string_view table, const frame::EngineConnection& connection);

}  // namespace lawsearch::catalogue
