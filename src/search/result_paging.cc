/*
 * Turns the page numbers of a request into bounded values and works out which records a page
 * shows. The two request readers differ in how they parse digits and in their default size; both
 * pass the size through EffectivePageSize, as RecordsOfPage does again for callers with sizes of
 * their own.
 */
#include "search/result_paging.h"

#include <algorithm>

#include "frame/query_params.h"
#include "frame/text_routines.h"

namespace lawsearch::search {
namespace {

constexpr std::int32_t kSinglePageSize = 20;
constexpr std::int32_t kMultiPageSize = 5;

}  // namespace

std::int32_t EffectivePageSize(std::int32_t requested, std::int32_t fallback) {
  return std::min(requested > 0 ? requested : fallback, kMaxPageSize);
}

PageRequest SingleLibraryPageRequest(std::string_view query) {
  return {frame::DigitsToIntClamped(frame::GetQueryParam("Page", query)),
          EffectivePageSize(frame::DigitsToIntClamped(frame::GetQueryParam("PageSize", query)), kSinglePageSize)};
}

PageRequest MultiLibraryPageRequest(std::string_view query, bool classified_by_level) {
  std::int32_t size = EffectivePageSize(frame::LeadingIntClamped(frame::GetQueryParam("PageSize", query)), kMultiPageSize);
  // The classified case overrides even a valid PageSize.
  return {frame::LeadingIntClamped(frame::GetQueryParam("Page", query)), classified_by_level ? kMultiPageSize : size};
}

PageRecords RecordsOfPage(std::int32_t page, std::int32_t page_size, std::int32_t totalrec) {
  const std::int64_t size = EffectivePageSize(page_size, kSinglePageSize);
  const std::int64_t total = std::max(totalrec, 0);
  PageRecords records;
  records.start = static_cast<std::int64_t>(page) * size;
  records.pageno = page;
  // With 45 records of 20 a page, page 2 starts at 40 and shows 5; page 3 would start at 60, so
  // page 0 is shown instead.
  if (records.start < 0 || records.start > total) {
    records.start = 0;
    records.pageno = 0;
  }
  // The size is at most 500, so the result fits 32 bits.
  records.reccount = static_cast<std::int32_t>(std::min(total - records.start, size));
  return records;
}

}  // namespace lawsearch::search
