// The navigation field of a navigation frame: which classification field's tree it
// shows, with the value chosen and whether that value is to be marked as matched.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// The three navigation lines, each ending with LF alone:
//   var m_CurNavField = "<field>";  var m_CurNavFieldVal = "<value>";  var m_MatchNavField = true|false;
std::string NavFieldLines(std::string_view field, std::string_view value, bool match);

// The navigation lines for a frame opened from a search form of `library` (Db of
// `query` when `library` is empty): the first listed field of kind "list" (chl: of its
// display field table, others: of the search field table) that has a value in the
// decoded `query`, with an empty value and true. Empty when there is no library or no
// such field.
std::string FindNavField(std::string_view library, std::string_view query);

}  // namespace lawsearch::search
