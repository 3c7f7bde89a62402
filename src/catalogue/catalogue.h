// The library catalogue: every library the system knows, with its display name, the
// prefix byte of its record ids (Gid) and its search and display field tables.
//
// The catalogue is compiled in (catalogue_data.cc) and read-only; nothing in it is
// configurable. Every lookup compares library codes exactly, byte for byte and
// case-sensitively. All functions are thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/field_descriptor.h"

namespace lawsearch::catalogue {

struct LibraryDescriptor {
  std::string Code;         // library code = engine table name
  std::string DisplayName;  // GBK; empty for the work libraries that have none
  std::optional<std::uint8_t> GidPrefix;  // top byte of its records' Gid, where one is assigned
  // The names of the shared field lists (the first code of the list's heading, e.g.
  // "chl" for lar); empty when the table is empty.
  std::string SearchTableName;
  std::string DisplayTableName;
  FieldTable SearchTable;
  FieldTable DisplayTable;
};

// Every library in catalogue order.
std::span<const LibraryDescriptor> Libraries();

// The library with exactly this code, nullptr when the catalogue lacks it.
const LibraryDescriptor* FindLibrary(std::string_view code);

// The search field table of a library (forms, result lists, field readers); empty when
// the catalogue lacks the code.
FieldTable SearchFields(std::string_view code);

// The display field table of a library (the table above a record's text); empty when the
// catalogue lacks the code or the library has none.
FieldTable DisplayFields(std::string_view code);

// The display name; empty for an empty code, one the catalogue lacks, or a library
// without a name.
std::string LibraryDisplayName(std::string_view code);

// The code of the library whose Gid prefix equals the top 8 bits of `gid`; empty when no
// library has that prefix. A negative 32-bit Gid passes as its two's-complement bits.
std::string LibraryFromGid(std::uint32_t gid);

// The Gid prefix of a library; none for an unknown code or a library without one.
std::optional<std::uint8_t> GidPrefixOf(std::string_view code);

}  // namespace lawsearch::catalogue
