/*
 * Combines expression texts, with or without brackets, and checks through the engine's parser that
 * a text is complete.
 */
#include "search/expression_join.h"

#include "engine/expression.h"

namespace lawsearch::search {

std::string AndExpressions(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  std::string joined(first);
  joined += " and ";
  joined += second;
  return joined;
}

std::string AndGroups(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  // The brackets keep each side together: "a or b" with "c" gives "(a or b) and (c)".
  std::string joined = "(";
  joined += first;
  joined += ") and (";
  joined += second;
  joined += ")";
  return joined;
}

bool IsWholeExpression(std::string_view text, std::string* error) {
  std::string reason;
  // Only success or failure matters here; on success *error is left untouched, and a null error is
  // allowed.
  if (engine::ParseExpression(text, &reason) != nullptr) return true;
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace lawsearch::search
