// Date conditions read from the index: every dated record carries its year, quarter and month
// as terms (terms.h), so a range is the union of the periods it covers, those at
// its ends checked against the record's date. Tables written before the terms existed
// say so by lacking the mark below, and keep comparing every record's value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xapian.h>

#include "engine/date_value.h"

namespace lawsearch::engine {

// Notes, in a write about to add records, that records from the next docid on carry the
// date terms (once per table: the first write that knows them).
void MarkDateTerms(Xapian::WritableDatabase& db);

// True when every record of the index carries the date terms.
bool DateTermsCover(Xapian::Database& db);

// One year or month term of a range, and whether each of its records lies in the range
// (else its date must be checked).
struct DateTermPart {
  std::string term;
  bool whole = false;
  Xapian::doccount records = 0;  // holding the term
};

// The terms of `column` present in the index whose records hold every date within one
// of `ranges` (yyyymmdd, inclusive), in term order, each once.
std::vector<DateTermPart> DateRangeTerms(Xapian::Database& db, int column, const std::vector<DateRange>& ranges);

}  // namespace lawsearch::engine
