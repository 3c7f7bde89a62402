// Small text and number routines shared by the commands. All work on GBK bytes and
// keep no state. Numbers wrap as 32-bit two's complement: a run of digits too long for
// 32 bits reads as whatever the wrapped value is (callers rely on it reading negative).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::frame {

// value * 10 + digit for every character, where "1"-"9" count 1-9 and every other
// character (also "0", "-" and letters) counts 0: "12a" gives 120, "-5" gives 5.
std::int32_t DigitsToInt(std::string_view text);

// The value of the leading run of "0"-"9"; 0 when there is none: "12a" gives 12.
std::int32_t LeadingInt(std::string_view text);

// As DigitsToInt and LeadingInt, but a value beyond 32 bits stays at INT32_MAX instead
// of wrapping, so the result is never negative. For numbers that size or index things.
std::int32_t DigitsToIntClamped(std::string_view text);
std::int32_t LeadingIntClamped(std::string_view text);

// The text between the first `start` and the first `end` found from one byte after
// it (to the end of `text` when `end` is empty). Empty when either is not found, when
// `text` or `start` is empty, or when the end match overlaps `start`.
std::string TextBetween(std::string_view text, std::string_view start, std::string_view end);

// The first code of a "#"-separated list value: "#XA01#" and "XA01#" give "XA01". The
// text before the first "#" at position 1 or later, with every "#" removed; empty when
// `value` is at most 1 byte long or has no such "#".
std::string FirstListCode(std::string_view value);

// The position of the last of the non-overlapping matches of `pattern`; 0 when the
// first match is absent or at the very start of `text`.
std::int32_t LastIndexOf(std::string_view text, std::string_view pattern);

// Rows of one search held as columns: a signed 16-bit key column, kept in ascending
// order by its filler so that FindRun can search it, and three signed 32-bit columns.
// All are zero-filled; with a count below 1 every column is empty.
struct IntArrayBundle {
  explicit IntArrayBundle(std::int32_t count);

  std::int32_t count = 0;
  std::vector<std::int16_t> key;
  std::vector<std::int32_t> col1;
  std::vector<std::int32_t> col2;
  std::vector<std::int32_t> col3;
};

// The rows [first, last) whose key equals the searched value; both -1 when none does.
struct RowRun {
  std::int32_t first = -1;
  std::int32_t last = -1;
};

// Binary search of `value` in `bundle.key`, then widened to the whole run of equal keys.
RowRun FindRun(const IntArrayBundle& bundle, std::int16_t value);

}  // namespace lawsearch::frame
