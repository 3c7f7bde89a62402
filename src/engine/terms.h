// The index terms of a table. Short and long text are indexed by every character and
// every pair of adjacent characters (ASCII letters folded to lower case), without
// positions; the within-record frequency of a term is its number of occurrences.
// Numbers and short values are also indexed whole, for exact lookups.
//   [column byte]['u'][char]        one character
//   [column byte]['b'][char][char]  two adjacent characters
//   [column byte]['='][value]       the whole value (folded), at most kMaxExactBytes
//   [column byte]['y'][yyyy]        a date's year (dates; a partial date by its first day)
//   [column byte]['q'][yyyy][1-4]   a date's quarter
//   [column byte]['m'][yyyymm]      a date's month
//   "\xFF" key                      the record's key (keyed tables)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <xapian.h>

#include "engine/schema.h"

namespace lawsearch::engine {

inline constexpr std::size_t kMaxExactBytes = 200;

// The characters of `text` (folded), one string_view per character, pointing into `folded`.
std::vector<std::string_view> SplitChars(std::string_view folded);

std::string CharTerm(int column, std::string_view ch);
std::string PairTerm(int column, std::string_view first, std::string_view second);
std::string ExactTerm(int column, std::string_view folded_value);
std::string KeyTerm(std::string_view key);
// `yyyymmdd`'s year, quarter and month terms.
std::string DateYearTerm(int column, std::uint32_t yyyymmdd);
std::string DateQuarterTerm(int column, std::uint32_t yyyymmdd);
std::string DateMonthTerm(int column, std::uint32_t yyyymmdd);
// The indexed form of a number: integers in plain decimal, others as written (trimmed).
std::string CanonicalNumber(std::string_view text);

// Adds the terms of one column value to `doc`.
void IndexValue(int column, ColumnType type, std::string_view value, Xapian::Document* doc);

}  // namespace lawsearch::engine
