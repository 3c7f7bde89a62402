// Values as patterns: alternatives separated by unescaped ',', each a run of literal
// pieces between unescaped '%' (any run of characters). A backslash escapes the next
// character; single quotes around an alternative are dropped. Literals are kept folded
// (ASCII letters in lower case) for the text columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::engine {

struct Pattern {
  std::vector<std::string> pieces;  // literal runs, in order; never empty strings
  bool open_start = false;          // a '%' before the first piece
  bool open_end = false;            // a '%' after the last piece
  bool wildcard = false;            // any '%' at all
  std::string literal;              // the whole alternative without escapes, when no '%'
};

// Splits a raw value into its alternatives. `fold`: ASCII letters to lower case.
std::vector<Pattern> ParsePatterns(std::string_view raw, bool fold);

// Whole-value match of an already folded `value`.
bool MatchWhole(const Pattern& pattern, std::string_view value);

// Counts the places where the pattern occurs in `text` (compared folded when `fold`),
// at character boundaries: a single piece counts every start (overlapping), several
// pieces count non-overlapping runs in order. `limit` stops counting early.
std::size_t CountOccurrences(const Pattern& pattern, std::string_view text, bool fold, std::size_t limit);

// Position of the first occurrence of `needle` in `text` at or after `from` (itself a
// character boundary) that starts at a character boundary (comparing folded when `fold`); npos when none.
std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t from, bool fold);

}  // namespace lawsearch::engine
