#include "query/field_condition.h"

#include "engine/expression.h"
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

// Every typed value becomes one literal value of its column (EscapeValue); the signs a
// kind keeps are its own syntax. Codes, dates and numbers hold no sign of the engine's
// syntax and come out as typed; anything else stays one value that finds nothing (a
// code) or that the engine refuses (a date, a number), never a condition of its own.
using engine::EscapeValue;

// An operand as the parser passes it on, escapes undone: every character after a "\"
// stands for itself.
std::string Unescaped(std::string_view operand) {
  std::string out;
  for (std::size_t i = 0; i < operand.size();) {
    std::size_t len = text::CharLength(operand, i);
    if (len == 1 && operand[i] == '\\' && i + 1 < operand.size()) {
      ++i;
      len = text::CharLength(operand, i);
    }
    out.append(operand.substr(i, len));
    i += len;
  }
  return out;
}

// The folder for a keyword field whose input keeps the signs `syntax` unescaped: the
// other forms of each operand (KeywordForms), escaped as the input was, so that the
// signs of the user's syntax that stand in the operand ("%", ",") keep their meaning
// and a bracket of a form is searched as such. Each operand with forms is noted in
// `folding.searched`.
OperandFolder Folder(const KeywordFolding& folding, std::string_view syntax) {
  if (!folding.enabled) return {};
  return [&folding, syntax](std::string_view operand, std::string_view previous) {
    const std::string typed = Unescaped(operand);
    std::vector<std::string> forms = KeywordForms(typed, Unescaped(previous));
    if (forms.empty()) return forms;
    if (folding.searched != nullptr) folding.searched->push_back({typed, forms});
    for (std::string& form : forms) form = EscapeBrackets(EscapeValue(form, syntax));
    return forms;
  };
}

std::string CharCondition(std::string_view column, std::string_view code, std::string value,
                          const KeywordFolding& folding) {
  if (code == "fwzh") value = NormaliseDocNumber(value);
  // Spaces, parentheses and "%" of keyword input are the parser's; a typed ",", quote or
  // backslash is searched as such. Document numbers are split into their parts already
  // and are not folded.
  if (code == "name") return ParseKeywordExpression(column, EscapeBrackets(EscapeValue(value, " ()%")), Folder(folding, "%"));
  if (code == "fwzh") return ParseKeywordExpression(column, EscapeBrackets(EscapeValue(value, " ()%")));
  // In a short-text pattern only "%" keeps its meaning: 合同,协议 is no pair of
  // alternatives, and a space or parenthesis does not end the value.
  return Concat({column, "=%", EscapeBrackets(EscapeValue(value, "%")), "%"});
}

// A number as a person types one: digits with an optional sign and decimal point,
// spaces around it allowed. Anything else in a number field would only make the engine
// refuse the whole search.
bool NumberValue(std::string_view value, std::string* number) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  std::string_view digits = value;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  bool any_digit = false, point = false;
  for (char c : digits) {
    if (c >= '0' && c <= '9') {
      any_digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!any_digit) return false;
  number->assign(value);
  return true;
}

std::string DateCondition(std::string_view column, std::string_view code, std::string_view query) {
  const std::string begin = Param("b" + std::string(code), query);
  const std::string end = Param("e" + std::string(code), query);
  std::string out;
  if (!begin.empty()) out = Concat({column, ">=", EscapeValue(begin)});
  if (!end.empty()) {
    if (!out.empty()) out.append(" and ");
    out.append(Concat({column, "<=", EscapeValue(end)}));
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
                                std::string_view kind, std::string_view query, const KeywordFolding& folding) {
  if (query.empty()) return {};
  // Date ranges take their values from the b/e parameters, not from the code itself.
  if (kind == "datetime") return DateCondition(column, code, query);

  std::string value = Param(code, query);
  if (kind == "list_chengxu" && value == "04") value = Param(std::string(code) + "_other", query);
  if (value.empty()) return {};

  if (kind == "char") return CharCondition(column, code, std::move(value), folding);
  // Keyword operators, parentheses and the alternatives of "," are the user's here.
  if (kind == "text") {
    return Concat({column, "=", ParseTextExpression(EscapeBrackets(EscapeValue(value, " ()%,")), Folder(folding, "%,"))});
  }
  if (kind == "list" || kind == "list_chengxu") return Concat({column, "=%#", EscapeValue(value), "%"});
  if (kind == "int") {
    std::string number;
    return NumberValue(value, &number) ? Concat({column, "=", number}) : std::string();
  }
  if (kind == "list_Sorttype") return SortTypeCondition(column, value);
  // Multi-choice lists: "," separates the choices and "*" is a wildcard, nothing else.
  if (kind == "list_muti") {
    value = text::ReplaceAll(text::ReplaceAll(EscapeValue(value, ","), ",", "%#%,%#"), "*", "%");
    return Concat({"(", column, "=%#", value, "%#%)"});
  }
  if (kind == "list_muti2") return Concat({"(", column, "=%", text::ReplaceAll(EscapeValue(value, ","), ",", "%,%"), "%)"});
  if (kind == "list_laiyuan") return BuildSourceFilter(kind, value);
  if (kind == "list_jingxuan") return BuildSelectionFilter(kind, value);
  if (kind == "GSJG") return value == "1" ? "(全文=人民检察院)" : "(全文!=人民检察院)";
  if (kind == "list_nosign") return Concat({column, "=", EscapeValue(value), "%"});
  return {};
}

}  // namespace lawsearch::query
