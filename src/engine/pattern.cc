/*
 * Turns a raw value into alternatives made of literal pieces, then tests or counts them against
 * GBK text. ParsePatterns deals with escapes, quotes and wildcards, so MatchWhole and
 * CountOccurrences work on plain pieces and look for them through FindAligned. The walks go by
 * whole characters, because the second byte of a GBK character can have the value of an ASCII
 * letter or a backslash.
 */
#include "engine/pattern.h"

#include <cstring>

#include "text/ascii_case.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::engine {

// One pass builds the current alternative piece by piece; a comma or the end of raw closes it. The
// value a%b,c gives a wildcard pattern with pieces a and b, then the literal c. An empty raw still
// gives one alternative, with no pieces and an empty literal.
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
      std::size_t n = text::CharLength(raw, i + 1);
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
      // Any other quote inside quoted text falls through as a literal. Until the closing quote
      // commas do not split, so 'a,b',c gives a,b and c.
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
    std::size_t n = text::CharLength(raw, i);
    // Folding a byte of a two-byte character could turn it into another character.
    if (n == 1 && fold) {
      piece.push_back(text::FoldAscii(c));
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
    std::size_t n = text::CharLength(text, at + i);
    if (n == 1) {
      if (text::FoldAscii(text[at + i]) != needle[i]) return false;
    } else if (i + 1 >= needle.size() || text[at + i] != needle[i] || text[at + i + 1] != needle[i + 1]) {
      return false;
    }
    i += n;
  }
  return i == needle.size();
}

bool HasLetter(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); i += text::CharLength(s, i)) {
    char c = s[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

}  // namespace

std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t from, bool fold) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  if (fold && HasLetter(needle)) {
    // Letters may differ in case: walk character by character.
    std::size_t i = from;
    for (; i + needle.size() <= text.size(); i += text::CharLength(text, i)) {
      if (EqualAt(text, i, needle, true)) return i;
    }
    return std::string_view::npos;
  }
  // A needle without letters is the same in either case, so this search also serves folded calls.
  return text::Find(text, needle, from);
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
    // The tail may not share bytes with the first piece: ab%bc does not match abc, as 3 is less
    // than 2 + 2.
    if (value.size() < pos + tail.size() || value.substr(value.size() - tail.size()) != tail) return false;
    // The tail must also start at a character boundary.
    if (!text::IsCharBoundary(value, value.size() - tail.size())) return false;
    // With the tail cut off, the middle pieces cannot match inside it.
    value = value.substr(0, value.size() - tail.size());
    --last;
  }
  // Taking the earliest place for each piece leaves the most text for the rest, so no backtracking
  // is needed.
  for (std::size_t k = first; k < last; ++k) {
    std::size_t at = FindAligned(value, pieces[k], pos, false);
    if (at == std::string_view::npos) return false;
    pos = at + pieces[k].size();
  }
  return pos <= value.size();
}

// The open ends of the pattern play no part here, so a and %a% count alike. A pattern without
// pieces counts 0, even a lone wildcard.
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
      // Stepping one character, not the needle's length, lets places overlap: aa occurs twice in
      // aaa.
      pos = at + text::CharLength(text, at);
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
    // The next run starts after this one's last piece: a%b counts 2 in abab but 1 in aabb.
    pos = at;
  }
  return count;
}

}  // namespace lawsearch::engine
