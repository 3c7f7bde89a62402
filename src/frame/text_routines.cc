/*
 * Turns digit strings into 32-bit numbers, cuts pieces out of delimited text and searches a sorted
 * key column. The two wrapping readers accumulate in unsigned arithmetic and convert at the end,
 * while the two clamped ones share one digit step that stops at the maximum. Everything works on
 * its arguments alone, and a failed search comes back as an empty text, 0 or a pair of -1 rather
 * than as an error.
 */
#include "frame/text_routines.h"

#include <algorithm>
#include <limits>

namespace lawsearch::frame {
namespace {

// Unsigned arithmetic wraps by definition; the conversion back to int32 is modular.
std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// value * 10 + digit, staying at INT32_MAX once it gets there.
std::int64_t AddDigitClamped(std::int64_t value, int digit) {
  // 64 bits hold the product, since `value` is below INT32_MAX here: 214748364 with digit 9 makes
  // 2147483649, which is cut to 2147483647.
  return value >= kInt32Max ? kInt32Max : std::min(value * 10 + digit, kInt32Max);
}

}  // namespace

std::int32_t DigitsToInt(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    std::uint32_t digit = (c >= '1' && c <= '9') ? static_cast<std::uint32_t>(c - '0') : 0;
    value = value * 10 + digit;
  }
  // "4294967295" fills all 32 bits and so comes out as -1.
  return Wrap(value);
}

std::int32_t LeadingInt(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    // A sign ends the run as well, so "-5" gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return Wrap(value);
}

std::int32_t DigitsToIntClamped(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) value = AddDigitClamped(value, (c >= '1' && c <= '9') ? c - '0' : 0);
  return static_cast<std::int32_t>(value);
}

std::int32_t LeadingIntClamped(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = AddDigitClamped(value, c - '0');
  }
  return static_cast<std::int32_t>(value);
}

std::string TextBetween(std::string_view text, std::string_view start, std::string_view end) {
  if (text.empty() || start.empty()) return {};
  std::size_t p = text.find(start);
  if (p == std::string_view::npos) return {};
  std::size_t q = end.empty() ? text.size() : text.find(end, p + 1);
  if (q == std::string_view::npos || q <= p) return {};
  std::size_t from = p + start.size();
  // The end search starts inside `start`, so it can match there: "<<a<" with "<<" and "<" finds
  // the end at 1, before the content at 2.
  if (q < from) return {};
  return std::string(text.substr(from, q - from));
}

std::string FirstListCode(std::string_view value) {
  if (value.size() <= 1) return {};
  std::size_t hash = value.find('#', 1);
  if (hash == std::string_view::npos) return {};
  std::string code;
  for (char c : value.substr(0, hash)) {
    if (c != '#') code.push_back(c);
  }
  return code;
}

std::int32_t LastIndexOf(std::string_view text, std::string_view pattern) {
  std::size_t p = text.find(pattern);
  // An empty pattern matches at 0 and leaves here too, so the loop below always moves forward.
  if (p == std::string_view::npos || p < 1) return 0;
  std::size_t last = p;
  for (;;) {
    std::size_t next = text.find(pattern, last + pattern.size());
    if (next == std::string_view::npos || next == 0) break;
    last = next;
  }
  return static_cast<std::int32_t>(last);
}

IntArrayBundle::IntArrayBundle(std::int32_t n) : count(n) {
  // `count` keeps a zero or negative `n` as given; only the columns stay empty.
  if (n < 1) return;
  std::size_t size = static_cast<std::size_t>(n);
  key.assign(size, 0);
  col1.assign(size, 0);
  col2.assign(size, 0);
  col3.assign(size, 0);
}

RowRun FindRun(const IntArrayBundle& bundle, std::int16_t value) {
  const std::int32_t count = static_cast<std::int32_t>(bundle.key.size());
  std::int32_t lo = 0;
  std::int32_t hi = count - 1;
  while (lo <= hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    std::int16_t at = bundle.key[static_cast<std::size_t>(mid)];
    if (at < value) {
      lo = mid + 1;
    } else if (at > value) {
      hi = mid - 1;
    } else {
      // `last` starts on the match itself, so its loop steps past it and ends one beyond the run:
      // keys 3 5 5 7 searched for 5 give [1, 3).
      RowRun run{mid, mid};
      while (run.first > 0 && bundle.key[static_cast<std::size_t>(run.first - 1)] == value) --run.first;
      while (run.last < count && bundle.key[static_cast<std::size_t>(run.last)] == value) ++run.last;
      return run;
    }
  }
  return {};
}

}  // namespace lawsearch::frame
