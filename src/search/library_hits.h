// How many records and keyword hits one library has for an expression, as the count
// object the count pages and their panels draw.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::search {

// "{name:\"<library>\", totalrec: R, totalkey: K, pagesize:20, pageno: 0, reccount: C}"
// with the records R and keyword hits K of searching table `library` for `expression`,
// and C the smaller of R and 20. A failed search counts 0, 0 and 0. The result set is
// released: a count page reads no records.
std::string CountLibraryHits(const frame::EngineConnection& connection, std::string_view library,
                             std::string_view expression);

}  // namespace lawsearch::search
