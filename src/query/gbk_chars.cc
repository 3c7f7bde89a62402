/*
 * Walks GBK text one character at a time, so that searching and replacing stay in step with
 * character boundaries. GbkCharLength decides every step, and the other functions advance by its
 * result from a position that must itself be a boundary.
 */
#include "query/gbk_chars.h"

namespace lawsearch::query {

std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

std::size_t FindChars(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty()) return std::string_view::npos;
  // For the bytes 0x81 0x5B the step is 2, so a search for "[" (0x5B) never tests the trail byte.
  for (std::size_t pos = from; pos < text.size(); pos += GbkCharLength(text, pos)) {
    if (text.compare(pos, pattern.size(), pattern) == 0) return pos;
  }
  return std::string_view::npos;
}

std::string ReplaceChars(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, from.size(), from) == 0) {
      // The inserted text is not scanned again, so replacing "[" with "\[" ends after one pass.
      out.append(to);
      pos += from.size();
    } else {
      const std::size_t n = GbkCharLength(text, pos);
      out.append(text.substr(pos, n));
      pos += n;
    }
  }
  return out;
}

std::string WholeGbkChars(std::string_view text) {
  std::string out(text);
  for (std::size_t pos = 0; pos < out.size();) {
    const auto byte = static_cast<unsigned char>(out[pos]);
    const std::size_t n = GbkCharLength(out, pos);
    // Length 1 for a lead byte means no valid trail follows: 0xB7 before "%" (0x25) becomes "?%".
    // One byte replaces one, so the positions stay valid.
    if (n == 1 && byte >= 0x81 && byte <= 0xFE) out[pos] = '?';
    pos += n;
  }
  return out;
}

}  // namespace lawsearch::query
