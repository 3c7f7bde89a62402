/*
 * Formats counts of characters as UTF-8 report lines. CharacterSummaryLines puts each map in order
 * with ByCount and names each code point through CodePointName, which adds the character itself
 * unless ShownByNumberOnly holds it back. The functions share no state and only read the maps they
 * are given.
 */
#include "update/character_summary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lawsearch::update {
namespace {

// The first byte's high bits tell the length and each later byte carries six bits, so U+25A1
// becomes E2 96 A1. Surrogates are not checked here; CodePointName keeps them out.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Characters shown by their code point alone: controls, spaces, zero-width and
// private-use characters, surrogates and non-characters.
bool ShownByNumberOnly(char32_t c) {
  // D800-F8FF spans the surrogates and the private-use area that adjoins them. The mask finds the
  // last two code points of a plane, such as U+1FFFE and U+1FFFF.
  return c < 0x21 || (c >= 0x7F && c <= 0xA0) || (c >= 0x2000 && c <= 0x206F) || (c >= 0xD800 && c <= 0xF8FF) ||
         c == 0xFEFF || (c >= 0xF0000 && c <= 0x10FFFF) || (c & 0xFFFE) == 0xFFFE;
}

// (code point, count) pairs, the most frequent first, then by code point.
std::vector<std::pair<char32_t, long>> ByCount(const std::map<char32_t, long>& counts) {
  std::vector<std::pair<char32_t, long>> list(counts.begin(), counts.end());
  // The map yields ascending code points and a stable sort keeps that order among equal counts.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return list;
}

long Total(const std::map<char32_t, long>& counts) {
  long total = 0;
  for (const auto& [c, n] : counts) total += n;
  return total;
}

}  // namespace

std::string CodePointName(char32_t c) {
  if (c == text::kMalformedUtf8) return "malformed UTF-8";
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
  std::string name = number;
  if (!ShownByNumberOnly(c)) {
    name += ' ';
    AppendUtf8(c, &name);
  }
  return name;
}

std::string CharacterSummaryLines(const std::map<char32_t, long>& folded, const text::ReplacedCharacters& unmapped,
                                  long replaced) {
  std::string out;
  if (!folded.empty()) {
    out += "  spaces of other kinds folded before the GBK conversion: " + std::to_string(Total(folded)) + "\n";
    for (const auto& [c, n] : ByCount(folded)) {
      bool zero_width = c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
      out += "    " + CodePointName(c) + "  " + std::to_string(n) + (zero_width ? " (dropped)" : "") + "\n";
    }
  }
  // This line appears even for a count of 0, and the total is the caller's `replaced`, not a sum
  // over `unmapped`.
  out += "  characters without a GBK form, replaced by " + CodePointName(0x25A1) + ": " + std::to_string(replaced) + "\n";
  for (const auto& [c, n] : ByCount(unmapped)) out += "    " + CodePointName(c) + "  " + std::to_string(n) + "\n";
  return out;
}

}  // namespace lawsearch::update
