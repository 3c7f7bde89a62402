// The engine's expression language, parsed into a tree. Which column a name means and
// what a value means for the column's type is decided later, against a table.
//
//   expression := ['not'] or-group { ('and' | 'not' | nothing) or-group }
//   or-group   := operand { 'or' operand }
//   operand    := '(' expression ')' | column op value | column op '(' expression ')' | value
//               | 'not' operand                     (after 'and' or 'or': every record except)
//   op         := '=' | '!=' | '<' | '<=' | '>' | '>='
// 'or' binds tighter than 'and' and 'not'; 'A not B' is A and not B, and a leading
// 'not' means every record except. A value without a column belongs to the column
// named last. Values end at an unescaped space or parenthesis; '\' escapes one
// character; single quotes around a value (or an alternative) are dropped, and a quote
// that is never closed is an error.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lawsearch::engine {

inline constexpr std::size_t kMaxExpressionBytes = 64 * 1024;
inline constexpr int kMaxExpressionDepth = 100;

enum class CompareOp { kEq, kNe, kLt, kLe, kGt, kGe };

struct ExprNode {
  enum class Kind { kAnd, kOr, kNot, kAll, kCondition };
  Kind kind = Kind::kAll;
  std::unique_ptr<ExprNode> left, right;  // kAnd, kOr, kNot (left and not right)
  // kCondition:
  std::string column;     // as written
  CompareOp op = CompareOp::kEq;
  std::string value;      // as written, escapes kept
  std::size_t position = 0;  // byte offset of the condition in the expression
};

// Parses `text`; nullptr with a Chinese error text naming the position on failure.
// The empty expression is kAll.
std::unique_ptr<ExprNode> ParseExpression(std::string_view text, std::string* error);

// `value` as one literal value of a condition, after its column and operator or as a
// value without a column: a backslash before every sign that would end the value or give
// it a meaning (space, tab, CR, LF, parentheses, backslash, single quote, "%", ",", and
// "=", "<", ">", which would make it a condition of its own), except the signs in
// `keep`, which the caller writes as syntax on purpose. A lead byte without its
// trail byte becomes "?" first, so that no added backslash can pair with it.
std::string EscapeValue(std::string_view value, std::string_view keep = {});

// "检索表达式第N个字符处有误：" + reason, N counting characters from 1.
std::string ExpressionError(std::string_view text, std::size_t byte_position, std::string_view reason);

}  // namespace lawsearch::engine
