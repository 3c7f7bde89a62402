/*
 * Turns schema text into a Schema and back, and checks what may name a column. ReadSchemaFile
 * converts a whole UTF-8 file to GBK and hands it to ParseSchema, which cuts it into lines and
 * passes each name through CheckColumnName and Find before the column is kept. FormatSchema writes
 * the same line format, using the type names that ParseColumnType matches. When parsing fails, the
 * caller's Schema is left as it was and the error string gives the reason.
 */
#include "engine/schema.h"

#include "engine/error_texts.h"
#include "engine/files.h"
#include "text/ascii_case.h"
#include "text/convert.h"
#include "text/readable.h"
#include "text/trim.h"

namespace lawsearch::engine {

int Schema::Find(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (text::SameName(columns[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> Schema::KeyColumns() const {
  std::vector<int> keys;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].key) keys.push_back(static_cast<int>(i));
  }
  return keys;
}

bool CheckColumnName(std::string_view name, std::string* error) {
  std::string problem;
  if (name.empty()) {
    problem = "列名为空";
  } else if (name.size() > kMaxColumnName) {
    problem = "列名过长（最多" + std::to_string(kMaxColumnName) + "字节）";
  } else if (name.find_first_of(" \t()=<>!,") != std::string_view::npos) {
    // A plain byte search is enough: each of these signs lies below 0x40, where no second byte of
    // a GBK character can fall.
    problem = "列名含有空白或 ( ) = < > ! , 之一";
  } else if (!text::IsPrintableText(name)) {
    problem = "列名含有控制字符或不是 GBK 文字的字节";
  }
  if (problem.empty()) return true;
  *error = name.empty() ? problem : problem + ": " + text::ReadableBytes(name);
  return false;
}

const char* ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::kChar: return "char";
    case ColumnType::kText: return "text";
    case ColumnType::kDate: return "date";
    case ColumnType::kNumber: return "number";
  }
  return "char";
}

bool ParseColumnType(std::string_view name, ColumnType* type) {
  for (ColumnType t : {ColumnType::kChar, ColumnType::kText, ColumnType::kDate, ColumnType::kNumber}) {
    if (text::SameName(name, ColumnTypeName(t))) {
      *type = t;
      return true;
    }
  }
  return false;
}

bool ParseSchema(std::string_view text, Schema* schema, std::string* error) {
  Schema out;
  int line_number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text::TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank and comment lines count too, so the number in a message matches the line in the text.
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    // The line is split from the right, so a name may itself hold a colon: a:b:text:key first
    // loses :key, then splits at the last colon left into the name a:b and the type text.
    std::size_t colon = line.rfind(':');
    Column column;
    std::string_view rest = line;
    if (colon != std::string_view::npos && text::SameName(text::TrimBlanks(line.substr(colon + 1)), "key")) {
      column.key = true;
      rest = line.substr(0, colon);
      colon = rest.rfind(':');
    }
    if (colon == std::string_view::npos) {
      *error = error_texts::SchemaLine(line_number) + "格式错误，应为 列名:类型[:key]";
      return false;
    }
    column.name = std::string(text::TrimBlanks(rest.substr(0, colon)));
    if (!ParseColumnType(text::TrimBlanks(rest.substr(colon + 1)), &column.type)) {
      *error = error_texts::SchemaLine(line_number) + "的类型未知（应为 char、text、date 或 number）";
      return false;
    }
    std::string name_error;
    if (!CheckColumnName(column.name, &name_error)) {
      *error = error_texts::SchemaLine(line_number) + "的列名无效：" + name_error;
      return false;
    }
    // Find compares names without regard to ASCII case, so Title and TITLE in one schema are
    // duplicates.
    if (out.Find(column.name) >= 0) {
      *error = error_texts::SchemaLine(line_number) + "的列名重复";
      return false;
    }
    out.columns.push_back(std::move(column));
  }
  if (out.columns.empty()) {
    *error = error_texts::kSchemaWithoutColumns;
    return false;
  }
  *schema = std::move(out);
  return true;
}

bool ReadSchemaFile(const std::string& path, Schema* schema, std::string* error) {
  std::string utf8;
  if (!ReadWholeFile(path, &utf8)) {
    *error = "无法读取表结构文件";
    return false;
  }
  text::Converted gbk = text::Utf8ToGbk(utf8);
  // One character that cannot be converted refuses the whole file, since a replacement would
  // silently give a column another name.
  if (gbk.replaced > 0) {
    *error = "表结构文件不是有效的 UTF-8 文本";
    return false;
  }
  return ParseSchema(gbk.text, schema, error);
}

std::string FormatSchema(const Schema& schema) {
  std::string out;
  for (const Column& c : schema.columns) {
    out += c.name;
    out += ':';
    out += ColumnTypeName(c.type);
    if (c.key) out += ":key";
    out += '\n';
  }
  return out;
}

}  // namespace lawsearch::engine
