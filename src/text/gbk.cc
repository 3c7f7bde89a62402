#include "text/gbk.h"

namespace lawsearch::text {

std::size_t CountChars(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) ++chars;
  return chars;
}

bool IsCharBoundary(std::string_view text, std::size_t pos, std::size_t known) {
  if (pos == 0 || pos >= text.size()) return true;
  // The byte after one that is no lead byte starts a character (that byte ends one), and
  // so does `known`. From there up to `pos` every byte is a lead byte, and a lead byte is
  // also a trail byte: they pair off, so `pos` starts a character unless an odd one out
  // at pos - 1 pairs with the byte at `pos`.
  std::size_t start = pos;
  while (start > known && IsLeadByte(static_cast<unsigned char>(text[start - 1]))) --start;
  return (pos - start) % 2 == 0 || !IsTrailByte(static_cast<unsigned char>(text[pos]));
}

std::string_view CutToChars(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t i = 0;
  while (i < max_bytes) {
    std::size_t n = CharLength(text, i);
    if (i + n > max_bytes) break;
    i += n;
  }
  return text.substr(0, i);
}

std::string WholeChars(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = CharLength(out, i);
    if (n == 1 && IsLeadByte(static_cast<unsigned char>(out[i]))) out[i] = '?';
    i += n;
  }
  return out;
}

}  // namespace lawsearch::text
