/*
 * Turns the compiled-in rows of the catalogue into library descriptors on first use and answers
 * lookups from that one constant vector. Build joins a library row to its search and display lists
 * by list name, so a shared list is copied into each library that names it. Lookups scan the
 * vector in order and the first match wins. Descriptor pointers and the span point into the
 * vector, while field tables and names are returned as copies.
 */
#include "catalogue/catalogue.h"

#include <vector>

#include "catalogue/catalogue_data.h"
#include "catalogue/field_notation.h"

namespace lawsearch::catalogue {

namespace {

FieldTable ParseList(std::span<const FieldListRow> lists, std::string_view name) {
  FieldTable table;
  // An empty name means that the library has no such table, as with the display list of sychapter.
  if (name.empty()) return table;
  for (const FieldListRow& row : lists) {
    if (ListName(row) != name) continue;
    // The lists were checked when the system was built, so every field parses.
    ForEachFieldEntry(row.fields, [&](const FieldEntry& f) {
      table.fields.push_back(FieldDescriptor{std::string(f.column), std::string(f.kind),
                                             static_cast<std::int16_t>(f.width),
                                             static_cast<std::int16_t>(f.shown ? 1 : 0),
                                             std::string(f.code), std::string(f.label)});
    });
    break;
  }
  return table;
}

std::vector<LibraryDescriptor> Build() {
  std::vector<LibraryDescriptor> libraries;
  for (const LibraryRow& row : LibraryRows()) {
    LibraryDescriptor lib;
    lib.Code = row.code;
    lib.DisplayName = row.display_name;
    // kNoPrefix is -1 and would become 255 in the cast, so it is left out here and the optional
    // stays empty.
    if (row.gid_prefix != kNoPrefix) lib.GidPrefix = static_cast<std::uint8_t>(row.gid_prefix);
    lib.SearchTableName = row.search_list;
    lib.DisplayTableName = row.display_list;
    lib.SearchTable = ParseList(SearchFieldLists(), row.search_list);
    lib.DisplayTable = ParseList(DisplayFieldLists(), row.display_list);
    libraries.push_back(std::move(lib));
  }
  return libraries;
}

const std::vector<LibraryDescriptor>& All() {
  // The language runs this initialiser once even when several threads arrive together, and nothing
  // changes the vector afterwards.
  static const std::vector<LibraryDescriptor> libraries = Build();
  return libraries;
}

}  // namespace

std::span<const LibraryDescriptor> Libraries() { return All(); }

const LibraryDescriptor* FindLibrary(std::string_view code) {
  for (const LibraryDescriptor& lib : All()) {
    if (lib.Code == code) return &lib;
  }
  return nullptr;
}

FieldTable SearchFields(std::string_view code) {
  const LibraryDescriptor* lib = FindLibrary(code);
  return lib ? lib->SearchTable : FieldTable{};
}

FieldTable DisplayFields(std::string_view code) {
  const LibraryDescriptor* lib = FindLibrary(code);
  return lib ? lib->DisplayTable : FieldTable{};
}

std::string LibraryDisplayName(std::string_view code) {
  const LibraryDescriptor* lib = FindLibrary(code);
  return lib ? lib->DisplayName : std::string();
}

std::string LibraryFromGid(std::uint32_t gid) {
  const auto prefix = static_cast<std::uint8_t>(gid >> 24);
  for (const LibraryDescriptor& lib : All()) {
    // An empty optional never equals a value, so a library without a prefix cannot match. Gid
    // 0x01000005 gives prefix 1 and so lar; 0x00000005 gives 0 and so chl.
    if (lib.GidPrefix == prefix) return lib.Code;
  }
  return std::string();
}

std::optional<std::uint8_t> GidPrefixOf(std::string_view code) {
  const LibraryDescriptor* lib = FindLibrary(code);
  return lib ? lib->GidPrefix : std::nullopt;
}

}  // namespace lawsearch::catalogue
