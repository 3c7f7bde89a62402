// GBK text as the engine reads it: characters of one or two bytes, ASCII case folding,
// and conversion to and from UTF-8 at the edges.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::engine {

// Length in bytes of the character starting at text[i] (1 or 2; a lead byte at the end
// of the text counts as one byte).
inline std::size_t GbkCharLength(std::string_view text, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) return 2;
  return 1;
}

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with single-byte ASCII letters in lower case (trail bytes untouched).
std::string FoldCase(std::string_view text);
// True when text[pos] starts a character (walking from the last certain boundary).
bool IsCharBoundary(std::string_view text, std::size_t pos);
// Cuts `text` to at most `max_bytes` bytes without splitting a double-byte character.
std::string_view CutToChars(std::string_view text, std::size_t max_bytes);

// iconv conversions; false when the input cannot be converted.
bool Utf8ToGbk(std::string_view utf8, std::string* gbk);
bool GbkToUtf8(std::string_view gbk, std::string* utf8);

}  // namespace lawsearch::engine
