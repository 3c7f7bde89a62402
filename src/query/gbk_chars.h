// Whole-character text operations on GBK bytes. A lead byte 0x81-0xFE followed by a
// trail byte 0x40-0xFE (not 0x7F) is one character; every other byte stands alone. So
// an ASCII sign is never matched by the trail byte of a double-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::query {

// Length in bytes (1 or 2) of the character starting at `pos`; `pos` < text.size().
std::size_t GbkCharLength(std::string_view text, std::size_t pos);

// Position of the first occurrence of `pattern` that starts on a character boundary at
// or after the boundary `from`; npos when none. An empty pattern is never found.
std::size_t FindChars(std::string_view text, std::string_view pattern, std::size_t from = 0);

// Replaces every occurrence of `from` that starts on a character boundary, left to
// right, continuing after each replacement. An empty `from` changes nothing.
std::string ReplaceChars(std::string_view text, std::string_view from, std::string_view to);

// `text` with every lead byte that has no trail byte after it (at the end, or before a
// byte outside 0x40-0xFE, or 0x7F) written as "?". Such a byte is no character; left in
// an expression, a reader that takes any byte after a lead byte as its trail would join
// it with the "%", quote or space that follows and misread the expression.
std::string WholeGbkChars(std::string_view text);

}  // namespace lawsearch::query
