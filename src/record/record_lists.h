// The two short lists below a record's text, as PageScript lines: other records of its
// class in its library (m_TongLei*) and the law articles it cites (m_YinYong*Exc).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// PageScript lines and the number of records they list.
struct ListLines {
  std::string script;
  int listed = 0;
};

// Up to ten records of `library` of the same class as record `gid` with a greater Gid.
// Empty script when the search fails.
ListLines SameClassList(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid);

// Up to ten law articles that record `gid` cites (alf records of that Gid), with their
// counts of related material; the failure lines when the search fails.
ListLines CitationList(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid);

// The same-class list (none for syitem) followed by the citation list. An empty library
// is the one the Gid's prefix names.
std::string RecordLists(const frame::EngineConnection& connection, std::string_view library, std::int32_t gid);

}  // namespace lawsearch::record
