#include "text/readable.h"

#include <cstdio>

#include "text/convert.h"
#include "text/gbk.h"

namespace lawsearch::text {
namespace {

constexpr bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// True when the double-byte character `pair` is one the code page has.
bool IsGbkCharacter(std::string_view pair) { return GbkToUtf8(pair).replaced == 0; }

void AppendHex(unsigned char c, std::string* out) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  out->append(buffer);
}

// Calls `piece(start, length, printable)` for each character of `bytes` in order.
template <typename Piece>
void WalkPrintable(std::string_view bytes, Piece piece) {
  // One conversion of the whole settles the usual case where every pair is a character.
  bool pairs_good = GbkToUtf8(bytes).replaced == 0;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = CharLength(bytes, i);
    bool printable = n == 2 ? pairs_good || IsGbkCharacter(bytes.substr(i, 2))
                            : IsPrintableAscii(static_cast<unsigned char>(bytes[i]));
    piece(i, n, printable);
    i += n;
  }
}

}  // namespace

bool IsPrintableText(std::string_view bytes) {
  bool all = true;
  WalkPrintable(bytes, [&](std::size_t, std::size_t, bool printable) { all = all && printable; });
  return all;
}

std::string ReadableBytes(std::string_view bytes, std::size_t max_bytes) {
  std::string_view shown = CutToChars(bytes, max_bytes);
  std::string out;
  out.reserve(shown.size() + 8);
  WalkPrintable(shown, [&](std::size_t i, std::size_t n, bool printable) {
    if (!printable) {
      for (std::size_t k = i; k < i + n; ++k) AppendHex(static_cast<unsigned char>(shown[k]), &out);
    } else if (shown[i] == '\\' && n == 1) {
      out.append("\\\\");
    } else {
      out.append(shown.substr(i, n));
    }
  });
  if (shown.size() < bytes.size()) out.append("...");
  return out;
}

}  // namespace lawsearch::text
