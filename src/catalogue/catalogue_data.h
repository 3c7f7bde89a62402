// The compiled-in catalogue as written: one row per library and the field lists in the
// notation of field_notation.h. catalogue.cc turns them into descriptors once.
#pragma once

#include <span>
#include <string_view>

namespace lawsearch::catalogue {

inline constexpr int kNoPrefix = -1;

struct LibraryRow {
  std::string_view code;
  std::string_view display_name;
  int gid_prefix;  // 0..255, or kNoPrefix
  std::string_view search_list;   // name of the search field list
  std::string_view display_list;  // name of the display field list; empty: none
};

// A field list, named by the library codes that share it (comma-separated, the first
// code being the list's name), and its fields.
struct FieldListRow {
  std::string_view codes;
  std::string_view fields;
};

std::span<const LibraryRow> LibraryRows();
std::span<const FieldListRow> SearchFieldLists();
std::span<const FieldListRow> DisplayFieldLists();

// The name of a field list: the first code of its heading.
constexpr std::string_view ListName(const FieldListRow& row) {
  return row.codes.substr(0, row.codes.find(','));
}

}  // namespace lawsearch::catalogue
