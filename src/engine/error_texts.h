// The engine's error texts that more than one operation reports, each written once.
// The engine's texts are Chinese (GBK): pages show them to users as they are.
#pragma once

#include <string>
#include <string_view>

#include "text/readable.h"

namespace lawsearch::engine::error_texts {

inline constexpr std::string_view kBadConnection = "无效的引擎连接";
inline constexpr std::string_view kResultGone = "检索结果已失效，请重新检索";
inline constexpr std::string_view kBadRecordOrColumn = "记录号或列名无效";
inline constexpr std::string_view kSchemaWithoutColumns = "表结构中没有列";

inline std::string EngineDirectoryMissing(std::string_view dir) { return "引擎目录不存在: " + std::string(dir); }
inline std::string BadTableName(std::string_view name) { return "表名无效: " + std::string(name); }
inline std::string TableMissing(std::string_view name) { return "表 " + std::string(name) + " 不存在"; }
inline std::string TableTaken(std::string_view name) { return "表 " + std::string(name) + " 已存在"; }
// Texts that quote what was read (a column name, a value) show it readably.
inline std::string TableLacksColumn(std::string_view table, std::string_view column) {
  return "表 " + std::string(table) + " 没有列 " + text::ReadableBytes(column);
}
inline std::string NotADate(std::string_view column, std::string_view value) {
  return "列 " + std::string(column) + " 的值不是有效日期: " + text::ReadableBytes(value);
}
inline std::string KeyNotANumber(std::string_view column, std::string_view value) {
  return "键列 " + std::string(column) + " 的值不是数字: " + text::ReadableBytes(value);
}
inline std::string UnknownColumnInExpression(std::string_view column) {
  return "检索表达式中的列名 " + std::string(column) + " 不存在";
}
// The message of the exception being handled (inside a catch block): a Xapian error's
// message, a standard exception's what(), else a text saying it is unknown.
std::string CurrentExceptionMessage();

// The starts of the texts that name a line of a data file or of a schema.
inline std::string DataFileLine(long line) { return "数据文件第" + std::to_string(line) + "行"; }
// A data file whose last line has no line feed: it was cut off inside its last record.
inline std::string DataFileCutOff(long line) {
  return DataFileLine(line) + "不完整：文件在最后一条记录结束前中断（最后一行没有换行符）";
}
inline std::string SchemaLine(long line) { return "表结构第" + std::to_string(line) + "行"; }

}  // namespace lawsearch::engine::error_texts
