#include "query/field_condition.h"

#include "frame/query_params.h"
#include "query/doc_number.h"
#include "query/keyword_parser.h"
#include "query/source_filter.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::query {
namespace {

// A form value, every byte of it part of a whole character.
std::string Param(std::string_view name, std::string_view query) {
  return text::WholeChars(frame::GetQueryParam(name, query));
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// "[" and "]" are pattern characters of the engine; typed brackets are searched as such.
std::string EscapeBrackets(std::string_view value) {
  return text::ReplaceAll(text::ReplaceAll(value, "[", "\\["), "]", "\\]");
}

// In a short-text pattern "," separates alternatives, and a space or parenthesis ends the
// value; typed ones are searched as such (合同,协议 is no pair of alternatives).
std::string EscapePatternValue(std::string_view value) {
  std::string out(value);
  for (std::string_view c : {",", " ", "(", ")"}) out = text::ReplaceAll(out, c, "\\" + std::string(c));
  return out;
}

std::string CharCondition(std::string_view column, std::string_view code, std::string value) {
  if (code == "fwzh") value = NormaliseDocNumber(value);
  value = EscapeBrackets(value);
  // Spaces and parentheses of keyword input are the parser's; only "," stays literal.
  if (code == "name" || code == "fwzh") return ParseKeywordExpression(column, text::ReplaceAll(value, ",", "\\,"));
  return Concat({column, "=%", EscapePatternValue(value), "%"});
}

std::string DateCondition(std::string_view column, std::string_view code, std::string_view query) {
  const std::string begin = Param("b" + std::string(code), query);
  const std::string end = Param("e" + std::string(code), query);
  std::string out;
  if (!begin.empty()) out = Concat({column, ">=", begin});
  if (!end.empty()) {
    if (!out.empty()) out.append(" and ");
    out.append(Concat({column, "<=", end}));
  }
  return out;
}

std::string SortTypeCondition(std::string_view column, std::string_view value) {
  if (value == "1") return Concat({"(", column, "=%#002%#%,%#003%#%,%#004%#%)"});
  if (value == "2") return Concat({"(", column, "=%#001%#%)"});
  if (value == "3") return Concat({"(", column, "=%#005%#%)"});
  return {};
}

}  // namespace

std::string BuildFieldCondition(std::string_view column, std::string_view code,
                                std::string_view kind, std::string_view query) {
  if (query.empty()) return {};
  // Date ranges take their values from the b/e parameters, not from the code itself.
  if (kind == "datetime") return DateCondition(column, code, query);

  std::string value = Param(code, query);
  if (kind == "list_chengxu" && value == "04") value = Param(std::string(code) + "_other", query);
  if (value.empty()) return {};

  if (kind == "char") return CharCondition(column, code, std::move(value));
  if (kind == "text") return Concat({column, "=", ParseTextExpression(EscapeBrackets(value))});
  if (kind == "list" || kind == "list_chengxu") return Concat({column, "=%#", value, "%"});
  if (kind == "int") return Concat({column, "=", value});
  if (kind == "list_Sorttype") return SortTypeCondition(column, value);
  if (kind == "list_muti") {
    value = text::ReplaceAll(text::ReplaceAll(value, ",", "%#%,%#"), "*", "%");
    return Concat({"(", column, "=%#", value, "%#%)"});
  }
  if (kind == "list_muti2") return Concat({"(", column, "=%", text::ReplaceAll(value, ",", "%,%"), "%)"});
  if (kind == "list_laiyuan") return BuildSourceFilter(kind, value);
  if (kind == "list_jingxuan") return BuildSelectionFilter(kind, value);
  if (kind == "GSJG") return value == "1" ? "(全文=人民检察院)" : "(全文!=人民检察院)";
  if (kind == "list_nosign") return Concat({column, "=", value, "%"});
  return {};
}

}  // namespace lawsearch::query
