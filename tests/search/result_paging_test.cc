// Paging numbers at their edges: no wrap, no negative record number, a capped page size.
#include "search/result_paging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lawsearch::search {
namespace {

// The two pages read digits differently. The single-library reader counts a character that is no
// digit as 0 and goes on, so "2x" is 2×10+0 = 20 and "-10" is 10. The multi-library reader stops
// there, giving 2 and 0, and a size of 0 then becomes the default of 5. Large numbers stick at the
// maximum: 4294967316 is 2^32+20 and would come out as a plausible 20 if it wrapped.
TEST(ResultPaging, RequestsReadWithoutWrapping) {
  struct Case {
    const char* query;
    PageRequest single;
    PageRequest multi;  // not classified
  } cases[] = {
      {"", {0, 20}, {0, 5}},
      {"Page=0&PageSize=0", {0, 20}, {0, 5}},
      {"Page=3&PageSize=10", {3, 10}, {3, 10}},
      {"Page=-1&PageSize=-10", {1, 10}, {0, 5}},  // "-" counts 0 / ends the digits
      {"Page=2147483648", {INT32_MAX, 20}, {INT32_MAX, 5}},
      {"Page=1000000000000000000000000000000&PageSize=1000000000000000000000000000000",
       {INT32_MAX, kMaxPageSize},
       {INT32_MAX, kMaxPageSize}},
      {"Page=4294967296&PageSize=4294967316", {INT32_MAX, kMaxPageSize}, {INT32_MAX, kMaxPageSize}},
      {"PageSize=100000", {0, kMaxPageSize}, {0, kMaxPageSize}},
      {"PageSize=500", {0, 500}, {0, 500}},
      {"PageSize=501", {0, kMaxPageSize}, {0, kMaxPageSize}},
      {"Page=2x&PageSize=1x", {20, 10}, {2, 1}},
  };
  for (const Case& c : cases) {
    PageRequest single = SingleLibraryPageRequest(c.query);
    PageRequest multi = MultiLibraryPageRequest(c.query, false);
    EXPECT_EQ(single.page, c.single.page) << c.query;
    EXPECT_EQ(single.page_size, c.single.page_size) << c.query;
    EXPECT_EQ(multi.page, c.multi.page) << c.query;
    EXPECT_EQ(multi.page_size, c.multi.page_size) << c.query;
    // A classified multi-library page shows 5 rows whatever PageSize says.
    EXPECT_EQ(MultiLibraryPageRequest(c.query, true).page_size, 5) << c.query;
  }
}

// The first argument is the requested size, the second the default used when the request is zero
// or negative. The cap is applied after that choice, so an oversized default is cut as well.
TEST(ResultPaging, PageSizeDefaultAndCap) {
  EXPECT_EQ(EffectivePageSize(0, 8), 8);
  EXPECT_EQ(EffectivePageSize(-3, 8), 8);
  EXPECT_EQ(EffectivePageSize(12, 8), 12);
  EXPECT_EQ(EffectivePageSize(INT32_MAX, 8), kMaxPageSize);
  EXPECT_EQ(EffectivePageSize(0, 100000), kMaxPageSize);
}

// The start is page × size. If it lies between 0 and the total, the page is kept and gets the
// smaller of the page size and the records left: page 2 of 20 over 45 starts at 40 and has 5.
// Otherwise the first page is shown. The product needs more than 32 bits, while 107374182 × 20 =
// 2147483640 just fits below INT32_MAX and leaves 7 records. A total of zero or less gives no
// rows.
TEST(ResultPaging, RecordsOfPage) {
  struct Case {
    std::int32_t page, page_size, totalrec;
    // In the order start, pageno, reccount.
    PageRecords expected;
  } cases[] = {
      {0, 20, 45, {0, 0, 20}},
      {1, 20, 45, {20, 1, 20}},
      {2, 20, 45, {40, 2, 5}},
      {2, 20, 40, {40, 2, 0}},    // start at the end: page kept, no rows
      {3, 20, 40, {0, 0, 20}},    // past the end: the first page
      {0, 0, 45, {0, 0, 20}},     // page size 0 counts as 20
      {1, -5, 45, {20, 1, 20}},
      {0, 100000, 1000, {0, 0, kMaxPageSize}},
      {1, 100000, 1000, {500, 1, kMaxPageSize}},
      {-1, 20, 45, {0, 0, 20}},   // a negative start is past the end too
      {INT32_MIN, 500, 45, {0, 0, 45}},
      {INT32_MAX, 500, INT32_MAX, {0, 0, 500}},  // 2^31 × 500 does not wrap
      {107374182, 20, INT32_MAX, {2147483640, 107374182, 7}},
      {0, 20, 0, {0, 0, 0}},
      {5, 20, 0, {0, 0, 0}},
      {0, 20, -3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    PageRecords r = RecordsOfPage(c.page, c.page_size, c.totalrec);
    std::string at = std::to_string(c.page) + " " + std::to_string(c.page_size) + " " + std::to_string(c.totalrec);
    EXPECT_EQ(r.start, c.expected.start) << at;
    EXPECT_EQ(r.pageno, c.expected.pageno) << at;
    EXPECT_EQ(r.reccount, c.expected.reccount) << at;
    EXPECT_GE(r.start, 0) << at;
  }
}

}  // namespace
}  // namespace lawsearch::search
