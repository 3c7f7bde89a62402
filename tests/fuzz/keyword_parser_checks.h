// What must hold for any input to the keyword parser and the field conditions that use
// it, and for the input as a form value (form_value_checks.h): shared by the fuzz target
// and by the test that replays its saved inputs.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/form_value_checks.h"
#include "query/doc_number.h"
#include "query/field_condition.h"
#include "query/keyword_parser.h"

namespace lawsearch::fuzz {

// The first broken property, or empty when every one holds.
inline std::string CheckKeywordParser(std::string_view input) {
  const std::string keyword = query::ParseKeywordExpression("C", input);
  const std::string text = query::ParseTextExpression(input);
  if (input.empty() != keyword.empty()) return "keyword output empty iff input empty";
  // Text output may be empty for input of spaces and quotes only.
  if (input.empty() && !text.empty()) return "text output from empty input";
  if (text.find('"') != std::string::npos) return "quote left in text output";
  if (keyword.find('"') != std::string::npos) return "quote left in keyword output";
  // Every input byte grows at most to " and " with its quotes; plus the outer pair.
  if (text.size() > 7 * input.size() + 2) return "text output too long";
  // Every operand of the text variant becomes C=% ... %.
  if (!input.empty() && keyword.compare(0, 3, "C=%") != 0 && keyword.front() != '(' &&
      keyword.front() != ')') {
    return "keyword output starts with neither an operand nor a parenthesis";
  }
  (void)query::HasOperatorToken(input);

  const std::string doc = query::NormaliseDocNumber(input);
  if (doc.size() > input.size()) return "document number grew";
  if (input.size() >= 2 && doc.find("  ") != std::string::npos) return "double space in document number";

  // The same bytes as a form value of every kind (a value ends at "&").
  const std::string value(input.substr(0, input.find('&')));
  static constexpr std::string_view kKinds[] = {
      "char", "text", "list", "datetime", "int", "list_Sorttype", "list_muti", "list_muti2",
      "list_laiyuan", "list_jingxuan", "list_chengxu", "GSJG", "list_nosign"};
  for (std::string_view kind : kKinds) {
    for (std::string_view code : {"name", "fwzh", "x"}) {
      const std::string query = std::string(code) + "=" + value + "&b" + std::string(code) + "=" + value;
      (void)query::BuildFieldCondition("C", code, kind, query);
    }
  }
  return CheckFormValue(input);
}

}  // namespace lawsearch::fuzz
