// Spaces of other kinds in imported UTF-8 texts, folded before the GBK conversion: GBK
// has no form for them, and a reader sees a space, not a missing character.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lawsearch::update {

struct FoldedText {
  std::string text;                // UTF-8
  std::map<char32_t, long> folded;  // code point → how many were folded
};

// `utf8` with zero-width characters (U+200B, U+200C, U+200D, U+2060, U+FEFF) dropped and
// other spaces (U+00A0, U+1680, U+2000–U+200A, U+202F, U+205F) written as the space they
// mean: an ideographic space (U+3000) where they indent a line, an ASCII space elsewhere.
FoldedText FoldSpaces(std::string_view utf8);

}  // namespace lawsearch::update
