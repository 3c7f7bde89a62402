/*
 * Reads written dates into yyyymmdd numbers, whose numeric order is the order of the days.
 * ParseDate takes a year, a year and month or a full date, and widens the first two to their whole
 * period. A full date is thus the one whose first and last are equal, which NormaliseDate relies
 * on. The range is written only when the text is accepted.
 */
#include "engine/date_value.h"

#include <cstdio>

namespace lawsearch::engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; ParseDate and MonthOf check it first.
int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads a separator: one of . - / or the GBK characters 年 月 日.
bool SkipSeparator(std::string_view s, std::size_t* i) {
  if (*i >= s.size()) return false;
  char c = s[*i];
  if (c == '.' || c == '-' || c == '/') {
    ++*i;
    return true;
  }
  for (std::string_view sep : {std::string_view("年"), std::string_view("月"), std::string_view("日")}) {
    if (s.substr(*i, sep.size()) == sep) {
      *i += sep.size();
      return true;
    }
  }
  return false;
}

// Returns -1 when no digit was there, so that a missing number differs from a written 0.
int ReadDigits(std::string_view s, std::size_t* i, int max_digits) {
  int value = 0, n = 0;
  while (*i < s.size() && n < max_digits && s[*i] >= '0' && s[*i] <= '9') {
    value = value * 10 + (s[*i] - '0');
    ++*i;
    ++n;
  }
  return n == 0 ? -1 : value;
}

}  // namespace

bool ParseDate(std::string_view text, DateRange* range) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  std::size_t start = i;
  int year = ReadDigits(text, &i, 4);
  if (year < 0 || i - start != 4) return false;
  int month = -1, day = -1;
  // A compact yyyymmdd (eight digits; 2001.2.3 has eight bytes too).
  if (text.size() == 8 && text[i] >= '0' && text[i] <= '9') {
    // The declarators are evaluated in order, so the month is read before the day; a non-digit
    // leaves i short of the end.
    int m = ReadDigits(text, &i, 2), d = ReadDigits(text, &i, 2);
    if (i != text.size()) return false;
    month = m;
    day = d;
  } else {
    // A separator may end the text, as in "2001年": month then stays -1 and the whole year is
    // meant.
    if (SkipSeparator(text, &i) && i < text.size()) {
      month = ReadDigits(text, &i, 2);
      if (month < 0) return false;
      if (SkipSeparator(text, &i) && i < text.size()) {
        day = ReadDigits(text, &i, 2);
        if (day < 0) return false;
        SkipSeparator(text, &i);
      }
    }
    // Anything left over refuses the text, such as "200102", whose fifth byte is no separator.
    if (i != text.size()) return false;
  }
  if (month == -1) {
    range->first = year * 10000 + 101;
    range->last = year * 10000 + 1231;
    return true;
  }
  if (month < 1 || month > 12) return false;
  if (day == -1) {
    range->first = year * 10000 + month * 100 + 1;
    range->last = year * 10000 + month * 100 + DaysIn(year, month);
    return true;
  }
  if (day < 1 || day > DaysIn(year, month)) return false;
  range->first = range->last = year * 10000 + month * 100 + day;
  return true;
}

DateRange MonthOf(std::uint32_t yyyymmdd) {
  std::uint32_t month = yyyymmdd / 100;
  int m = static_cast<int>(month % 100);
  DateRange r;
  r.first = month * 100 + 1;
  // 20000215 gives 20000229. A month outside 1 to 12 gets 31, so that DaysIn does not index past
  // its table.
  r.last = month * 100 + (m >= 1 && m <= 12 ? DaysIn(static_cast<int>(month / 100), m) : 31);
  return r;
}

std::string NormaliseDate(std::string_view text) {
  DateRange r;
  // "2001.2" spans 28 days and stays as written; "2001-2-3" becomes "2001.02.03".
  if (!ParseDate(text, &r) || r.first != r.last) return std::string(text);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04u.%02u.%02u", r.first / 10000, r.first / 100 % 100, r.first % 100);
  return buffer;
}

}  // namespace lawsearch::engine
