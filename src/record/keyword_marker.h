// Marking keywords in a record's HTML text: every occurrence gets a highlight and a
// navigation anchor whose link leads to the next occurrence, the last one back to the
// first. Only text outside tags is marked, and only whole characters: neither the
// text's own markup nor marks already placed for another keyword are touched.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::record {

// The tags around a marked keyword.
struct MarkTags {
  std::string open;
  std::string close;
};

// The tags of colour `colour` (the fontcolor setting: six hex digits, "ff0000" when
// empty, case ignored). White marks get a dark background so that they stay readable.
MarkTags MarkTagsForColour(std::string_view colour);

// `text` with every occurrence of `keyword` (left to right, not overlapping) replaced by
//   <a name=A_n></a><a href=#A_n+1>open keyword close</a>
// where A_n is m_font_n for keyword number 0 and m_k_n for keyword number k > 0, and the
// last occurrence links to A_0. An empty keyword leaves the text as it is.
std::string MarkKeyword(std::string_view text, std::string_view keyword, const MarkTags& tags, int number);

}  // namespace lawsearch::record
