// What a GBK character is, and walking a text by characters. Every layer that looks
// at characters of GBK text uses this rule and no other.
//
// A lead byte 0x81-0xFE followed by a trail byte 0x40-0x7E or 0x80-0xFE is one
// double-byte character; every other byte is a character of its own: ASCII, 0x80,
// 0xFF, and a lead byte without a trail byte after it (at the end of the text, or
// before a byte outside the trail range). So a byte below 0x40 (quotes, parentheses,
// "%", ",", "=", the space), 0x7F and 0xFF are never part of a double-byte character,
// while a trail byte may be "\", "[", "|" or a letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::text {

constexpr bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
constexpr bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Length in bytes (1 or 2) of the character that starts at text[pos]; pos < size.
// Walking a text: for (i = 0; i < text.size(); i += CharLength(text, i)).
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
             ? 2
             : 1;
}

// True for a byte of 0x80 or above that CharLength gives as a character of its own:
// 0x80, 0xFF or a lead byte without its trail byte, which is no GBK character.
constexpr bool IsStrayByte(unsigned char c) { return c >= 0x80; }

// The number of characters of `text`.
std::size_t CountChars(std::string_view text);

// True when a character starts at `pos` (also at 0 and at the end of the text), given
// that one starts at `known` <= pos. Looks back from `pos` only over the lead bytes just
// before it (at most to `known`).
bool IsCharBoundary(std::string_view text, std::size_t pos, std::size_t known = 0);

// The longest start of `text` of at most `max_bytes` bytes that splits no character.
std::string_view CutToChars(std::string_view text, std::size_t max_bytes);

// `text` with every lead byte that has no trail byte written as "?". Such a byte is no
// character; left as it is, a reader that pairs any byte after a lead byte (a browser,
// an older tool) would join it with the quote or sign that follows.
std::string WholeChars(std::string_view text);

// True for the pair counted as a Chinese character where keyword passages are cut:
// both bytes in 0xA1-0xFE, or the pair 0xE9 0x46.
constexpr bool IsGbkHanzi(unsigned char first, unsigned char second) {
  return (first >= 0xA1 && first <= 0xFE && second >= 0xA1 && second <= 0xFE) || (first == 0xE9 && second == 0x46);
}

// True for a character of GB2312's Hanzi area (lead byte 0xB0-0xF7, trail byte
// 0xA1-0xFE): the Chinese characters of names and abbreviations, no sign, letter, digit or
// rare character.
constexpr bool IsGb2312Hanzi(unsigned char lead, unsigned char trail) {
  return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// True for a byte that is a character of its own wherever it stands (below 0x40, 0x7F
// and 0xFF): the only bytes a notation can split GBK text at without a walk.
constexpr bool StandsAlone(unsigned char c) { return !IsLeadByte(c) && !IsTrailByte(c); }

}  // namespace lawsearch::text
