// The lines of the import summary about characters (UTF-8): the spaces folded before the
// GBK conversion and the characters without a GBK form, each by code point and count.
#pragma once

#include <map>
#include <string>

#include "text/convert.h"

namespace lawsearch::update {

// "U+4469 䑩": the code point and, where it is no private-use or invisible one, the
// character itself; "malformed UTF-8" for kMalformedUtf8.
std::string CodePointName(char32_t c);

// Lines of `folded` (spaces by code point) and `unmapped` (characters replaced by □, of
// `replaced` in all), each code point once, the most frequent first.
std::string CharacterSummaryLines(const std::map<char32_t, long>& folded, const text::ReplacedCharacters& unmapped,
                                  long replaced);

}  // namespace lawsearch::update
