// Blanks around GBK text.
#pragma once

#include <string_view>

namespace lawsearch::text {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// `text` without leading and trailing spaces, tabs and carriage returns: the trimming of
// the lines of settings, schema and catalogue texts.
constexpr std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// TrimBlanks that also takes full-width spaces (　, A1A1) from both ends.
std::string_view TrimWide(std::string_view text);

}  // namespace lawsearch::text
