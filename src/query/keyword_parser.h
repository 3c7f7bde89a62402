// The keyword parser: what users type into title, document-number and full-text boxes
// (words, the words and/or/not, the signs & | ! * + -, parentheses, double quotes)
// turned into engine syntax. Both variants share one rewriting pipeline that puts a
// pair of double quotes around every operand; the last step turns the pairs into the
// column's match syntax or drops them. Pure functions of their arguments.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::query {

// True when one of and, or, not, *, +, -, !, &, | occurs after the first character of
// `text` (an occurrence at the very first character does not count).
bool HasOperatorToken(std::string_view text);

// Other operands to search beside `operand` (as it stands in the input), written as
// operands of the input; `previous` is the operand before it when "and" joins the two,
// else empty. An operand with other forms becomes the group ("operand" or "form" ...).
using OperandFolder = std::function<std::vector<std::string>(std::string_view operand, std::string_view previous)>;

// A condition over `column` in which every operand is a substring match:
// 合同 违约 -> 法规标题=%合同% and 法规标题=%违约%. Empty input gives empty output.
// With `fold`, an operand with other forms is an or-group of matches:
// 第5条 -> (法规标题=%第5条% or 法规标题=%第五条%).
std::string ParseKeywordExpression(std::string_view column, std::string_view input,
                                   const OperandFolder& fold = {});

// The operand of a full-text condition: 合同 违约 -> 合同 and 违约. Empty input gives
// empty output. With `fold`: 合同 第5条 -> 合同 and (第5条 or 第五条).
std::string ParseTextExpression(std::string_view input, const OperandFolder& fold = {});

}  // namespace lawsearch::query
