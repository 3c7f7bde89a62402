#include "text/find.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/gbk.h"

namespace lawsearch::text {
namespace {

// The first place at or after `from` where `needle` (1 byte or more) occurs in `text`,
// byte-wise. Sixteen places at a time are tested on two bytes of the needle (the second
// and the last: trail bytes of GBK characters, which vary most), then compared whole.
std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from) {
  const std::size_t m = needle.size(), n = text.size();
  if (m > n || from > n - m) return std::string_view::npos;
#if defined(__SSE2__)
  if (m >= 2) {
    const std::size_t p1 = m >= 3 ? 1 : 0, p2 = m - 1;
    const __m128i b1 = _mm_set1_epi8(needle[p1]);
    const __m128i b2 = _mm_set1_epi8(needle[p2]);
    const char* h = text.data();
    std::size_t i = from;
    for (; i + p2 + 16 <= n; i += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + p1));
      __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + p2));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, b1), _mm_cmpeq_epi8(y, b2))));
      while (mask) {
        unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
        if (i + bit + m <= n && std::memcmp(h + i + bit, needle.data(), m) == 0) return i + bit;
        mask &= mask - 1;
      }
    }
    for (; i + m <= n; ++i) {
      if (h[i + p1] == needle[p1] && std::memcmp(h + i, needle.data(), m) == 0) return i;
    }
    return std::string_view::npos;
  }
#endif
  const void* hit = memmem(text.data() + from, n - from, needle.data(), m);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

// Whether the needle's last character is a lead byte standing alone: in the text that
// byte may pair with the next byte, so a hit must not be followed by a trail byte.
bool EndsInLoneLead(std::string_view needle) {
  std::size_t i = 0, last = 0;
  while (i < needle.size()) {
    last = i;
    i += CharLength(needle, i);
  }
  return i - last == 1 && IsLeadByte(static_cast<unsigned char>(needle[last]));
}

}  // namespace

std::size_t Find(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  const bool check_end = EndsInLoneLead(needle);
  // `walked` is a character boundary at or before every later hit, so that deciding
  // the hits looks at each byte of the text at most once.
  std::size_t walked = from;
  for (std::size_t at = from;;) {
    std::size_t hit = FindBytes(text, needle, at);
    if (hit == std::string_view::npos) return hit;
    if (IsCharBoundary(text, hit, walked)) {
      std::size_t end = hit + needle.size();
      if (!check_end || end >= text.size() || !IsTrailByte(static_cast<unsigned char>(text[end]))) return hit;
      walked = hit;
    } else {
      walked = hit + 1;  // the character that starts at hit - 1 ends at hit
    }
    at = hit + 1;
  }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t hit; (hit = Find(text, from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace lawsearch::text
