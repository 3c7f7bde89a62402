// The table of contents of an interpretation work: its title, then per chapter a table
// of links to the interpreted articles, five to a row, which the page opens with its
// ShowSiyText function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

inline constexpr std::string_view kNoContents = "没有找到相关数据";

// The contents of work `work_gid` from the item library `library` (empty: syitem), in
// the library's default order. A failed search gives a hidden input whose value is the
// engine's error text (HTML-escaped, without the setup path); a work without items gives
// kNoContents. The result set is released before it returns.
std::string InterpretationContents(const frame::SearchExtension& ext, std::string_view library,
                                   std::int32_t work_gid);

}  // namespace lawsearch::record
