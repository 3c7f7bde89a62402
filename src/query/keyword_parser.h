// The keyword parser: what users type into title, document-number and full-text boxes
// (words, the words and/or/not, the signs & | ! * + -, parentheses, double quotes)
// turned into engine syntax. Both variants share one rewriting pipeline that puts a
// pair of double quotes around every operand; the last step turns the pairs into the
// column's match syntax or drops them. Pure functions of their arguments.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::query {

// True when one of and, or, not, *, +, -, !, &, | occurs after the first character of
// `text` (an occurrence at the very first character does not count).
bool HasOperatorToken(std::string_view text);

// A condition over `column` in which every operand is a substring match:
// 合同 违约 -> 法规标题=%合同% and 法规标题=%违约%. Empty input gives empty output.
std::string ParseKeywordExpression(std::string_view column, std::string_view input);

// The operand of a full-text condition: 合同 违约 -> 合同 and 违约. Empty input gives
// empty output.
std::string ParseTextExpression(std::string_view input);

}  // namespace lawsearch::query
