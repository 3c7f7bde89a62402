#include "engine/pattern.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/gbk.h"

namespace lawsearch::engine {

std::vector<Pattern> ParsePatterns(std::string_view raw, bool fold) {
  std::vector<Pattern> out;
  Pattern current;
  std::string piece;
  auto end_piece = [&] {
    if (!piece.empty()) current.pieces.push_back(piece);
    piece.clear();
  };
  auto end_alternative = [&] {
    end_piece();
    if (!current.wildcard) {
      for (const std::string& p : current.pieces) current.literal += p;
      current.pieces.clear();
      if (!current.literal.empty()) current.pieces.push_back(current.literal);
    }
    out.push_back(std::move(current));
    current = Pattern();
  };
  std::size_t i = 0;
  bool quoted = false;
  bool at_start = true;  // at the start of an alternative
  while (i < raw.size()) {
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      std::size_t n = GbkCharLength(raw, i + 1);
      piece.append(raw.substr(i + 1, n));
      i += 1 + n;
      at_start = false;
      continue;
    }
    if (c == '\'' && (at_start || quoted)) {
      // A quote that opens an alternative, or closes it (before ',' or the end).
      if (at_start) {
        quoted = true;
        at_start = false;
        ++i;
        continue;
      }
      if (i + 1 == raw.size() || raw[i + 1] == ',') {
        quoted = false;
        ++i;
        continue;
      }
    }
    if (c == ',' && !quoted) {
      end_alternative();
      at_start = true;
      ++i;
      continue;
    }
    if (c == '%') {
      if (piece.empty() && current.pieces.empty()) current.open_start = true;
      end_piece();
      current.wildcard = true;
      current.open_end = true;
      ++i;
      at_start = false;
      continue;
    }
    std::size_t n = GbkCharLength(raw, i);
    if (n == 1 && fold) {
      piece.push_back(FoldAscii(c));
    } else {
      piece.append(raw.substr(i, n));
    }
    if (!piece.empty()) current.open_end = false;
    i += n;
    at_start = false;
  }
  end_alternative();
  return out;
}

namespace {

bool EqualAt(std::string_view text, std::size_t at, std::string_view needle, bool fold) {
  if (at + needle.size() > text.size()) return false;
  if (!fold) return std::memcmp(text.data() + at, needle.data(), needle.size()) == 0;
  // Fold only single-byte characters of `text`: walk it from `at` (a boundary).
  std::size_t i = 0;
  while (i < needle.size()) {
    std::size_t n = GbkCharLength(text, at + i);
    if (n == 1) {
      if (FoldAscii(text[at + i]) != needle[i]) return false;
    } else if (i + 1 >= needle.size() || text[at + i] != needle[i] || text[at + i + 1] != needle[i + 1]) {
      return false;
    }
    i += n;
  }
  return i == needle.size();
}

bool HasLetter(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += GbkCharLength(s, i)) {
    char c = s[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

// The first place at or after `from` where `needle` (2 bytes or more) occurs in `text`,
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
        if (std::memcmp(h + i + bit, needle.data(), m) == 0) return i + bit;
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
  return hit ? static_cast<const char*>(hit) - text.data() : std::string_view::npos;
}

// Whether `pos` starts a character, given that `known` (<= pos) does.
bool IsBoundaryAfter(std::string_view text, std::size_t known, std::size_t pos) {
  std::size_t start = pos;
  while (start > known && static_cast<unsigned char>(text[start - 1]) >= 0x40) --start;
  while (start < pos) start += GbkCharLength(text, start);
  return start == pos;
}

}  // namespace

std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t from, bool fold) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (fold && HasLetter(needle)) {
    // Letters may differ in case: walk character by character.
    std::size_t i = from;
    for (; i + needle.size() <= text.size(); i += GbkCharLength(text, i)) {
      if (EqualAt(text, i, needle, true)) return i;
    }
    return std::string_view::npos;
  }
  std::size_t at = from;
  while (at + needle.size() <= text.size()) {
    std::size_t p = FindBytes(text, needle, at);
    if (p == std::string_view::npos) return p;
    if (IsBoundaryAfter(text, from, p)) return p;
    at = p + 1;
  }
  return std::string_view::npos;
}

bool MatchWhole(const Pattern& pattern, std::string_view value) {
  if (!pattern.wildcard) return value == pattern.literal;
  const auto& pieces = pattern.pieces;
  if (pieces.empty()) return true;  // only '%'
  std::size_t pos = 0;
  std::size_t first = 0, last = pieces.size();
  if (!pattern.open_start) {
    if (value.substr(0, pieces[0].size()) != pieces[0]) return false;
    pos = pieces[0].size();
    first = 1;
  }
  if (!pattern.open_end) {
    if (last <= first && pieces.size() == 1) {
      // A single piece anchored at both ends cannot happen with a wildcard but guard anyway.
      return value.size() >= pos && value.substr(value.size() - pieces[0].size()) == pieces[0];
    }
    const std::string& tail = pieces.back();
    if (value.size() < pos + tail.size() || value.substr(value.size() - tail.size()) != tail) return false;
    // The tail must also start at a character boundary.
    if (!IsCharBoundary(value, value.size() - tail.size())) return false;
    value = value.substr(0, value.size() - tail.size());
    --last;
  }
  for (std::size_t k = first; k < last; ++k) {
    std::size_t at = FindAligned(value, pieces[k], pos, false);
    if (at == std::string_view::npos) return false;
    pos = at + pieces[k].size();
  }
  return pos <= value.size();
}

std::size_t CountOccurrences(const Pattern& pattern, std::string_view text, bool fold, std::size_t limit) {
  const auto& pieces = pattern.pieces;
  if (pieces.empty()) return 0;
  std::size_t count = 0;
  std::size_t pos = 0;
  if (pieces.size() == 1) {
    while (count < limit) {
      std::size_t at = FindAligned(text, pieces[0], pos, fold);
      if (at == std::string_view::npos) break;
      ++count;
      pos = at + GbkCharLength(text, at);
    }
    return count;
  }
  while (count < limit) {
    std::size_t at = pos;
    for (const std::string& p : pieces) {
      at = FindAligned(text, p, at, fold);
      if (at == std::string_view::npos) return count;
      at += p.size();
    }
    ++count;
    pos = at;
  }
  return count;
}

}  // namespace lawsearch::engine
