/*
 * Answers date ranges from the period terms in the index instead of from each record's date. A
 * metadata mark holds the first docid written with such terms, and DateTermsCover compares it with
 * the lowest docid still present to tell whether the terms reach every record. DateRangeTerms then
 * picks the largest periods that fit: whole years, else whole quarters, else months, with whole =
 * false on a month that sticks out of the ranges.
 */
#include "engine/date_terms.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/terms.h"

namespace lawsearch::engine {
namespace {

constexpr const char* kDateTermsFromKey = "date_periods_from";

// The part must fit in one single range: two ranges that only together span a year do not make it
// whole, and the year is then split into quarters.
bool Inside(const DateRange& part, const std::vector<DateRange>& ranges) {
  for (const DateRange& r : ranges) {
    if (r.first <= part.first && part.last <= r.last) return true;
  }
  return false;
}

bool Overlaps(const DateRange& part, const std::vector<DateRange>& ranges) {
  for (const DateRange& r : ranges) {
    if (r.first <= part.last && part.first <= r.last) return true;
  }
  return false;
}

// The yyyymmdd number a year or month term stands for (its first day).
std::uint32_t TermDate(const std::string& term, std::size_t prefix, bool month) {
  // With the prefix skipped, month digits 200102 give 20010201 and year digits 2001 give 20010101.
  std::uint32_t v = static_cast<std::uint32_t>(std::strtoul(term.c_str() + prefix, nullptr, 10));
  return month ? v * 100 + 1 : v * 10000 + 101;
}

}  // namespace

void MarkDateTerms(Xapian::WritableDatabase& db) {
  // A later write must not move the mark, or records that have the terms would count as lacking
  // them. With a last docid of 500 the mark is "501".
  if (!db.get_metadata(kDateTermsFromKey).empty()) return;
  db.set_metadata(kDateTermsFromKey, std::to_string(db.get_lastdocid() + 1));
}

bool DateTermsCover(Xapian::Database& db) {
  std::string from_text = db.get_metadata(kDateTermsFromKey);
  if (from_text.empty()) return false;
  Xapian::docid from = static_cast<Xapian::docid>(std::strtoul(from_text.c_str(), nullptr, 10));
  // The empty term's postlist runs over all documents by ascending docid, so its first entry is
  // the lowest one left. Once the records before the mark are deleted, or the index is empty, the
  // answer is true.
  Xapian::PostingIterator first = db.postlist_begin("");
  return first == db.postlist_end("") || *first >= from;
}

std::vector<DateTermPart> DateRangeTerms(Xapian::Database& db, int column, const std::vector<DateRange>& ranges) {
  std::vector<DateTermPart> parts;
  if (ranges.empty()) return parts;
  std::uint32_t low = ranges[0].first, high = ranges[0].last;
  for (const DateRange& r : ranges) {
    low = std::min(low, r.first);
    high = std::max(high, r.last);
  }
  if (low > high) return parts;
  const std::string year_prefix = DateYearTerm(column, 0).substr(0, 2);
  const std::string month_prefix = DateMonthTerm(column, 0).substr(0, 2);
  const std::string quarter_prefix = DateQuarterTerm(column, 0).substr(0, 2);
  // The years present from the first range's year to the last one's.
  Xapian::TermIterator it = db.allterms_begin(year_prefix), end = db.allterms_end(year_prefix);
  it.skip_to(DateYearTerm(column, low));
  for (; it != end; ++it) {
    const std::string year_term = *it;
    std::uint32_t first = TermDate(year_term, 2, false);
    DateRange year{first, first + 1130};  // yyyy0101 .. yyyy1231
    if (year.first > high) break;
    if (!Overlaps(year, ranges)) continue;
    if (Inside(year, ranges)) {
      parts.push_back({year_term, true, it.get_termfreq()});
      continue;
    }
    // A year the ranges cover in part: its quarters, and the months of those covered in part.
    std::string digits = year_term.substr(2);
    bool partial[5] = {false, false, false, false, false};
    std::string quarters_of_year = quarter_prefix + digits;
    for (Xapian::TermIterator q = db.allterms_begin(quarters_of_year); q != db.allterms_end(quarters_of_year); ++q) {
      const std::string quarter_term = *q;
      int n = quarter_term.back() - '0';
      if (n < 1 || n > 4) continue;
      // For n = 2 and first = 20010101: 20010101 + 300 = 20010401, and MonthOf(20010000 + 600 + 1)
      // ends on 20010630.
      DateRange quarter{first + (3 * n - 3) * 100, MonthOf(first - 101 + 3 * n * 100 + 1).last};
      if (!Overlaps(quarter, ranges)) continue;
      if (Inside(quarter, ranges)) {
        parts.push_back({quarter_term, true, q.get_termfreq()});
      } else {
        partial[n] = true;
      }
    }
    std::string months_of_year = month_prefix + digits;
    for (Xapian::TermIterator m = db.allterms_begin(months_of_year); m != db.allterms_end(months_of_year); ++m) {
      const std::string month_term = *m;
      DateRange month = MonthOf(TermDate(month_term, 2, true));
      // Month to quarter: 4 gives (4 + 2) / 3 = 2, and 12 gives 14 / 3 = 4.
      int n = static_cast<int>((month.first / 100 % 100 + 2) / 3);
      // Passes over the months of a quarter already taken whole, which would bring the same
      // records in twice.
      if (n < 1 || n > 4 || !partial[n]) continue;
      if (Overlaps(month, ranges)) parts.push_back({month_term, Inside(month, ranges), m.get_termfreq()});
    }
  }
  return parts;
}

}  // namespace lawsearch::engine
