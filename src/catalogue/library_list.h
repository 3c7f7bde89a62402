// The library list that every search page receives: which libraries the engine holds,
// under which engine table, with their display names, and the date of the last update.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::catalogue {

// The libraries the library list offers, in order (T1 to T3 are tables of the
// installation's own).
std::span<const std::string_view> VisibleLibraries();

// "n#" followed by every visible library and "#": "n#atr#con#...#T3#".
std::string StandardLibraryFilter();

// Whether `filter` permits `code`: "#" + code + "#" occurs in it after its first byte (an
// occurrence at the very start does not count).
bool LibraryPermitted(std::string_view filter, std::string_view code);

// The library-list block of a page script:
//   var m_ShowLibList = new Array("code","table","display name",number,...);\r\n
//   var m_UpdateTime ="yyyymmdd";\r\n
// One item for every engine table the filter permits (its record count as the number), and
// one for every member of a view table that the filter permits (the view as its table,
// number 0), in the engine's order. Without a connection the list is empty and the date
// 20030101.
std::string BuildLibraryList(const frame::EngineConnection& connection, const frame::SearchToolkit& toolkit,
                             std::string_view filter);
inline std::string BuildLibraryList(const frame::SearchExtension& ext, std::string_view filter) {
  return BuildLibraryList(ext.m_engine, ext.m_toolkit, filter);
}

}  // namespace lawsearch::catalogue
