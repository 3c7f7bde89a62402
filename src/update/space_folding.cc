/*
 * Goes through the bytes once, decoding two- and three-byte sequences and then dropping, replacing
 * or copying each. A flag, set at the start and after each newline, tells whether only blanks have
 * been met on the line, which decides the form a replaced space takes. Dropped and replaced
 * characters are counted by code point.
 */
#include "update/space_folding.h"

namespace lawsearch::update {
namespace {

enum class Kind { kOther, kZeroWidth, kSpace };

Kind KindOf(char32_t c) {
  switch (c) {
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF:
      return Kind::kZeroWidth;
    case 0x00A0: case 0x1680: case 0x202F: case 0x205F:
      return Kind::kSpace;
    default:
      return c >= 0x2000 && c <= 0x200A ? Kind::kSpace : Kind::kOther;
  }
}

// The code point of the well-formed two- or three-byte sequence at `at`, setting *length;
// 0 for anything else (which is copied as it is and left to the converter).
char32_t CodePointAt(std::string_view s, std::size_t at, std::size_t* length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto continuation = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  unsigned char lead = byte(at);
  if (lead >= 0xC2 && lead < 0xE0 && continuation(at + 1)) {
    *length = 2;
    // For C2 A0 this is (2 << 6) | 0x20 = 0xA0, the no-break space.
    return (static_cast<char32_t>(lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
  }
  if (lead >= 0xE0 && lead < 0xF0 && continuation(at + 1) && continuation(at + 2)) {
    *length = 3;
    return (static_cast<char32_t>(lead & 0x0F) << 12) | (static_cast<char32_t>(byte(at + 1) & 0x3F) << 6) |
           (byte(at + 2) & 0x3F);
  }
  return 0;
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

FoldedText FoldSpaces(std::string_view utf8) {
  FoldedText out;
  out.text.reserve(utf8.size());
  bool indent = true;  // still in the blanks that open the line
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.text.push_back(static_cast<char>(c));
      if (c == '\n') {
        indent = true;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        indent = false;
      }
      ++i;
      continue;
    }
    // Stays 1 when nothing is decoded, so a stray byte, or each byte of a four-byte sequence, is
    // copied singly and the loop still advances.
    std::size_t length = 1;
    char32_t cp = CodePointAt(utf8, i, &length);
    Kind kind = KindOf(cp);
    if (kind == Kind::kZeroWidth) {
      ++out.folded[cp];
    } else if (kind == Kind::kSpace) {
      ++out.folded[cp];
      if (indent) {
        out.text.append(kIdeographicSpace);
      } else {
        out.text.push_back(' ');
      }
    } else {
      out.text.append(utf8.substr(i, length));
      // An ideographic space is itself a blank, so the indent goes on after it. Zero-width
      // characters leave the flag alone too.
      if (cp != 0x3000) indent = false;
    }
    i += length;
  }
  return out;
}

}  // namespace lawsearch::update
