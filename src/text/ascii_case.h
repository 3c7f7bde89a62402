// ASCII letters without regard to case in GBK text: names of commands, columns,
// settings and operators compare this way. Only single-byte characters fold; the
// trail byte of a double-byte character is never touched, even when it is a letter.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::text {

constexpr char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with its single-byte ASCII letters in lower case.
std::string FoldCase(std::string_view text);

// Equality of `a` and `b` with single-byte ASCII letters compared without case.
bool SameName(std::string_view a, std::string_view b);

// Whether `text` starts with `prefix`, compared as SameName compares.
bool StartsWithName(std::string_view text, std::string_view prefix);

}  // namespace lawsearch::text
