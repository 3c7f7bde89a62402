// A table's columns: name, type and whether the column is part of the key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::engine {

enum class ColumnType { kChar, kText, kDate, kNumber };

struct Column {
  std::string name;  // GBK
  ColumnType type = ColumnType::kChar;
  bool key = false;
};

struct Schema {
  std::vector<Column> columns;

  // Index of the column named `name` (ASCII letters without regard to case), -1 if none.
  int Find(std::string_view name) const;
  // Indexes of the key columns, in column order.
  std::vector<int> KeyColumns() const;
};

// The longest column name, in bytes.
inline constexpr std::size_t kMaxColumnName = 64;

// True when `name` can name a column: printable GBK text (no control bytes, no stray
// bytes) of at most kMaxColumnName bytes, without the signs that end a name in
// expressions and data files (blanks ( ) = < > ! ,). Else false with the reason, quoting
// the name readably, in *error.
bool CheckColumnName(std::string_view name, std::string* error);

// "char", "text", "date", "number" and back.
const char* ColumnTypeName(ColumnType type);
bool ParseColumnType(std::string_view name, ColumnType* type);

// Parses schema text: one line per column, NAME:TYPE[:key]; empty lines and lines
// starting with '#' are skipped. The text is in the encoding the names should have.
bool ParseSchema(std::string_view text, Schema* schema, std::string* error);
// Reads a schema file (UTF-8) and parses it, converting the names to GBK.
bool ReadSchemaFile(const std::string& path, Schema* schema, std::string* error);
// The schema text of `schema` (the format ParseSchema reads).
std::string FormatSchema(const Schema& schema);

}  // namespace lawsearch::engine
