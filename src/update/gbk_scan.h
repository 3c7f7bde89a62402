// Searching GBK text by whole characters. A byte search alone could match a needle
// across two characters (the trail byte of one and the lead byte of the next), so
// every hit is checked to start on a character boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::update {

// Bytes of the GBK character whose first byte is `lead`.
inline std::size_t GbkCharLength(unsigned char lead) { return lead >= 0x81 && lead <= 0xFE ? 2 : 1; }

// The first occurrence of `needle` at or after `from` that starts on a character
// boundary; `from` must itself be one. npos when there is none.
std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from = 0);

// Whether `text` starts with `prefix` (both GBK, so a byte comparison is exact).
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// `text` without leading and trailing ASCII blanks and full-width spaces.
std::string_view TrimGbk(std::string_view text);

// Replaces every occurrence of `from` by `to`, character-aligned.
std::string GbkReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace lawsearch::update
