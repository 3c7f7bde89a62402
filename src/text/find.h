// Finding and replacing in GBK text by whole characters. A byte search alone could
// match across two characters (the trail byte of one and the lead byte of the next),
// so a hit counts only where it starts and ends on character boundaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lawsearch::text {

// The first occurrence of `needle` at or after `from` (itself a character boundary)
// that covers whole characters of `text`; npos when there is none. An empty needle is
// found at `from`.
std::size_t Find(std::string_view text, std::string_view needle, std::size_t from = 0);

// `text` with every occurrence of `from` that Find finds, left to right and not
// overlapping, replaced by `to`. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace lawsearch::text
