// The options of a result page that apply to all its lists: keyword passages, search
// expansion and ordering.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::search {

struct ListOptions {
  std::int32_t snippets = 0;  // zaiyaonum when zaiyao is "on"
  std::int32_t extend = 0;    // > 0: expansion on for this request's searches
  std::int32_t orderby = 0;   // 1 or 3 classified, 2 by relevance
};

// The options of the decoded `query`; numbers are read by their leading digits and
// stay at the largest 32-bit value instead of wrapping.
ListOptions ReadListOptions(std::string_view query);

// "var m_ZaiYaoNum=..;" and "var m_ZaiYaoContent = new Array(<libraries>);" when there are
// passages, "var m_Extend=..;" and "var m_Orderby=..;" when positive.
std::string OptionLines(const ListOptions& options, int libraries);

// The sort order of `library`'s list: by relevance for orderby 2, else the library's
// default order.
std::string ListSort(const ListOptions& options, std::string_view library, const frame::EngineConnection& connection);

}  // namespace lawsearch::search
