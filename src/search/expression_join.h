// Joining the conditions of a result list's expression.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::search {

// `first` + " and " + `second`; either alone when the other is empty.
std::string AndExpressions(std::string_view first, std::string_view second);

// `first` and `second` each in parentheses, joined with " and "; either alone and
// unbracketed when the other is empty. Neither can regroup the other, provided each is
// a whole expression of its own (IsWholeExpression).
std::string AndGroups(std::string_view first, std::string_view second);

// Whether `text` parses as one complete expression of the engine's language: balanced
// parentheses, no quote left open. *error says what is wrong otherwise.
bool IsWholeExpression(std::string_view text, std::string* error);

}  // namespace lawsearch::search
