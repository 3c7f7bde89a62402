// The full-text keywords of a search expression, as the record text reader marks them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::record {

struct ExpressionKeyword {
  std::string text;
  int number = 0;  // the keyword's place among the pieces of the keyword string, from 0
};

// The operands of the expression's 全文= conditions: the text from each "全文=" to the
// next "=" is gathered, the column names `columns` are deleted from it, the operators
// and, or, not, +, *, /, ( and ) become spaces, and the result is cut at every space.
// Each piece is numbered (empty pieces count); spaces and "#" are dropped from it, and
// pieces longer than one byte are the keywords. A character escaped with a backslash
// (国发\(2001\)12号) is taken as itself, without the backslash, and never as an operator
// or a space. No keyword when there is no "全文=".
std::vector<ExpressionKeyword> ExpressionKeywords(std::string_view expression,
                                                  std::span<const std::string> columns);

}  // namespace lawsearch::record
