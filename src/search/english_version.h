// The English version of a national law: the record of the English library whose
// 中文标志 names the law's Gid.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::search {

// For a record of chl with Gid `gid` (a GidLiteral): the Gid of its English version,
// as a GidLiteral; "0" when it has none, for Gid 0 and for every other library.
std::string EnglishVersionGid(const frame::EngineConnection& connection, std::string_view library,
                              std::string_view gid);

}  // namespace lawsearch::search
