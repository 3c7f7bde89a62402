// One field of a library and a library's table of fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::catalogue {

// The engine column of every library that holds a record's Gid.
inline constexpr std::string_view kGidColumn = "唯一标志";
// The engine column of every library that holds a record's full text.
inline constexpr std::string_view kTextColumn = "全文";

// Field kinds (the `Kind` of a field).
inline constexpr std::string_view kKindChar = "char";
inline constexpr std::string_view kKindText = "text";
inline constexpr std::string_view kKindDocument = "document";
inline constexpr std::string_view kKindList = "list";
inline constexpr std::string_view kKindDatetime = "datetime";
inline constexpr std::string_view kKindInt = "int";

// Every member text fits a 20-byte field with its terminator (at most 19 bytes).
struct FieldDescriptor {
  std::string ColumnName;  // the engine column, mostly Chinese (法规标题)
  std::string Kind;        // "char", "text", "document", "list", "datetime", "int", "list_muti", ...
  std::int16_t Width = 0;  // handed to the expression builder; 0 for long texts
  // Search field table: 1 = a column of result lists. Display field table: 1 = a row of
  // the record's field table.
  std::int16_t Shown = 0;
  std::string Code;   // the field's name in requests, echoes and page scripts (name, fdate)
  std::string Label;  // row label of a record's field table; empty in most tables

  friend bool operator==(const FieldDescriptor&, const FieldDescriptor&) = default;
};

// The fields of one table in catalogue order. Each lookup hands out its own copy; a library
// the catalogue lacks gives an empty table.
struct FieldTable {
  std::vector<FieldDescriptor> fields;

  std::int32_t count() const { return static_cast<std::int32_t>(fields.size()); }
  bool empty() const { return fields.empty(); }
  auto begin() const { return fields.begin(); }
  auto end() const { return fields.end(); }
  const FieldDescriptor& operator[](std::size_t i) const { return fields[i]; }

  // The first field whose code equals `code` exactly; nullptr when there is none.
  const FieldDescriptor* FindCode(std::string_view code) const {
    for (const FieldDescriptor& f : fields) {
      if (f.Code == code) return &f;
    }
    return nullptr;
  }

  friend bool operator==(const FieldTable&, const FieldTable&) = default;
};

}  // namespace lawsearch::catalogue
