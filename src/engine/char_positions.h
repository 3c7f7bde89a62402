// Where each character of a long text starts: for every distinct character, the byte
// offsets of its occurrences. Stored with each long-text value of a record, it lets a
// keyword be confirmed and counted by comparing the text only where its rarest character
// stands, instead of scanning the whole text.
//   u32 D | u16 code[D] (ascending) | u32 end[D] (end of each list in the offset bytes) |
//   offsets: per character, ascending byte offsets as LEB128 deltas
// A character's code is its byte (single-byte characters) or lead << 8 | trail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lawsearch::engine {

// The positions of the characters of `text` (as stored, letters not folded).
std::string BuildCharPositions(std::string_view text);

// Occurrences of `keyword` (whole characters, no ASCII letters) in `text` whose
// positions are `positions`, counted at every start, at most `limit`. The occurrences of
// one character of the keyword are walked and the text compared there: the one at byte
// `walk` of the keyword (one rare in the table: a single lookup per text), or, when
// `walk` is past its end, the one with the fewest occurrences in this text.
std::size_t CountWithPositions(std::string_view text, std::string_view positions, std::string_view keyword,
                               std::size_t limit, std::size_t walk = std::string_view::npos);

// True when `keyword` can be counted through positions (no ASCII letters, which match
// without regard to case).
bool PositionsCanCount(std::string_view keyword);

}  // namespace lawsearch::engine
