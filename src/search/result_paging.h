// Paging of result lists: the Page and PageSize a request asks for and the records of a
// result set that one page shows. Every number is kept in range: digit runs too long
// for 32 bits stay at the largest value, the page size is capped, the first record is
// computed in 64 bits and is never negative or past the end.
#pragma once

#include <cstdint>
#include <string_view>

namespace lawsearch::search {

// The most records one page shows (per category in a classified list).
inline constexpr std::int32_t kMaxPageSize = 500;

// A requested page size: `fallback` when it is ≤ 0, at most kMaxPageSize.
std::int32_t EffectivePageSize(std::int32_t requested, std::int32_t fallback);

struct PageRequest {
  std::int32_t page = 0;  // counted from 0, never negative
  std::int32_t page_size = 0;
};

// Page and PageSize of a decoded query as the single-library page reads them: every
// character a digit, a non-digit counting 0; PageSize 20 when ≤ 0.
PageRequest SingleLibraryPageRequest(std::string_view query);

// As the multi-library page reads them: the leading digits; PageSize 5 when ≤ 0, and 5
// whatever is given when the list is classified by level of authority (orderby 1).
PageRequest MultiLibraryPageRequest(std::string_view query, bool classified_by_level);

// The records one page of a result set shows.
struct PageRecords {
  std::int64_t start = 0;     // record number of the first row
  std::int32_t pageno = 0;    // the page number to write
  std::int32_t reccount = 0;  // rows on the page
};

// Page `page` of `page_size` records (≤ 0 counts as 20; capped at kMaxPageSize) of a
// result set of `totalrec` records. start = page × page size; a start past `totalrec`
// or negative shows the first page with page number 0; a start equal to `totalrec`
// keeps the page number and shows no rows.
PageRecords RecordsOfPage(std::int32_t page, std::int32_t page_size, std::int32_t totalrec);

}  // namespace lawsearch::search
