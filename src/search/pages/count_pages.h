// The count pages: how many hits each library of a simple search has, without records.
// LibInfoInMultiResult is the panel beside a result, NavInComplex the navigation frame
// of the advanced search; both draw the same variables from their own template.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::search {

// Db (";"-separated codes; chl when empty, unless PreSearchWhere holds 日期), SearchExp,
// name, fulltext, zaiyao/zaiyaonum, extend and orderby of the raw query. A Db with a code
// that is no catalogue library is refused whole, as the result page refuses it.
void LibInfoInMultiResult(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);
void NavInComplex(frame::SearchExtension& ext, frame::Context& ctx, std::string_view raw);

}  // namespace lawsearch::search
