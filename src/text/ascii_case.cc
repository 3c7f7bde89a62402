/*
 * Walks GBK text by character length, so that only single-byte characters are folded or compared
 * without case; StartsWithName relies on SameName for this.
 */
#include "text/ascii_case.h"

#include <algorithm>

#include "text/gbk.h"

namespace lawsearch::text {

std::string FoldCase(std::string_view text) {
  std::string out(text);
  // Only a byte 'A'-'Z' can change: text without one needs no walk.
  if (std::none_of(out.begin(), out.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return out;
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = CharLength(out, i);
    if (n == 1) out[i] = FoldAscii(out[i]);
    i += n;
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    std::size_t n = CharLength(a, i);
    if (n == 1) {
      if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    } else if (a.compare(i, 2, b, i, 2) != 0) {
      // A pair must match exactly: 0xC1 0x41 and 0xC1 0x61 differ only by the case of a letter as
      // trail byte, yet are two characters.
      return false;
    }
    i += n;
  }
  return true;
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

}  // namespace lawsearch::text
