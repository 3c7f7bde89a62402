// The keylist, the grouping of link rows into per-library lists and the page cut, as
// pure functions: segment bounds, numbers and field names, runs of one library that come
// back, pages counted from the end of the list, and counts beyond 16 bits.
#include "links/link_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/keylist.h"
#include "links/link_rows.h"

namespace lawsearch::links {
namespace {

// The top byte of a Gid tells its library and the low 24 bits number the record in it: kFnl + 1 is
// record 1 of fnl. Gids below 0x01000000, such as 10, belong to chl.
constexpr std::uint32_t kLar = 0x01000000, kCas = 0x02000000, kFnl = 0x07000000, kArt = 0x14000000;

TEST(KeyList, EntriesOfTheSegmentOnly) {
  bool segment = false;
  // The pieces outside the segment (chl;x and art;) are dropped, and so are the empty entry
  // between ";;" and the empty field between ",,". A leading '-' marks an entry active and is not
  // part of its code.
  std::vector<LinkLibEntry> e =
      ParseKeyList("chl;x<lib>-chl(12,40,20,3)(name,,fdate);lar( 5,-2,70000,1);;cas</lib>art;", &segment);
  ASSERT_TRUE(segment);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].code, "chl");
  EXPECT_TRUE(e[0].active);
  EXPECT_EQ(e[0].totalrec, 12);
  EXPECT_EQ(e[0].totalkey, 40);
  EXPECT_EQ(e[0].pagesize, 20);
  EXPECT_EQ(e[0].pageno, 3);
  EXPECT_EQ(e[0].fields, (std::vector<std::string>{"name", "fdate"}));
  EXPECT_EQ(e[1].code, "lar");
  EXPECT_FALSE(e[1].active);
  EXPECT_EQ(e[1].totalrec, 5);
  EXPECT_EQ(e[1].totalkey, -2);
  // Page sizes are kept modulo 65536, so 70000 becomes 4464.
  EXPECT_EQ(e[1].pagesize, 70000 % 65536);
  // An entry without parentheses is still an entry and takes the default page size.
  EXPECT_EQ(e[2].code, "cas");
  EXPECT_EQ(e[2].pagesize, kDefaultPageSize);
}

TEST(KeyList, MalformedTextStaysInsideItsSegment) {
  struct Case {
    std::string keylist;
    std::size_t entries;
  };
  const std::string long_code(100, 'x');
  const std::vector<Case> cases = {
      {"", 0},
      {"<lib></lib>", 0},
      {"<lib>;;;</lib>", 0},
      {"</lib>chl<lib>", 0},              // the end before the start
      {"<lib>chl(1,2,3,4)(name", 0},      // no end
      {"<lib>chl(1,2</lib>", 1},          // an unclosed parenthesis
      {"<lib>chl(1,2,3,4)(name</lib>", 1},
      {"<lib>" + long_code + "(1)</lib>", 1},
      {"<lib>(((;)))</lib>", 2},
  };
  for (const Case& c : cases) {
    // Preset to true, so the check below also shows that the parser writes false. A segment that
    // is present but holds no entries counts as none.
    bool segment = true;
    const std::vector<LinkLibEntry> e = ParseKeyList(c.keylist, &segment);
    EXPECT_EQ(e.size(), c.entries) << c.keylist;
    EXPECT_EQ(segment, c.entries > 0) << c.keylist;
    // The code of 100 bytes is cut to the limit, not rejected.
    for (const LinkLibEntry& entry : e) EXPECT_LE(entry.code.size(), kMaxCodeBytes);
  }
  // The caller may pass null when it does not need the flag. The unclosed parenthesis must not
  // draw its missing numbers from the text after the end tag, where the 9s stand.
  const std::vector<LinkLibEntry> open = ParseKeyList("<lib>chl(1,2</lib>;lar(9,9,9,9)", nullptr);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].totalkey, 2) << "the parenthesis ends with the segment";
  EXPECT_EQ(open[0].pagesize, kDefaultPageSize);
}

// ReadNumber skips leading spaces, takes a sign, stops at the first other character and saturates
// on overflow. IsDigitRun is the strict test: no sign, no spaces, not empty.
TEST(KeyList, NumbersAsThePageWritesThem) {
  EXPECT_EQ(ReadNumber("  -12x"), -12);
  EXPECT_EQ(ReadNumber("+7"), 7);
  EXPECT_EQ(ReadNumber("abc"), 0);
  EXPECT_EQ(ReadNumber("99999999999999999999999"), INT64_MAX);
  EXPECT_TRUE(IsDigitRun("0123"));
  for (const char* bad : {"", "12a", "-1", " 1", "1 "}) EXPECT_FALSE(IsDigitRun(bad)) << bad;
}

// Entries with just a code set; the other members keep their defaults.
std::vector<LinkLibEntry> Entries(std::initializer_list<const char*> codes) {
  std::vector<LinkLibEntry> out;
  for (const char* code : codes) {
    LinkLibEntry entry;
    entry.code = code;
    out.push_back(entry);
  }
  return out;
}

TEST(GroupLinkRows, OneListPerLibraryAcrossRuns) {
  // Record 10 comes in three rows, split by rows of other libraries. The art row has no entry to
  // go to.
  const std::vector<LinkRow> rows = {
      {.tiao = 3, .gid = 10, .subkm = 1, .ci = 2}, {.tiao = 3, .gid = 10, .subkm = 1, .ci = 3},
      {.tiao = 3, .gid = kFnl + 1, .subkm = 16, .ci = 1}, {.tiao = 3, .gid = 11, .subkm = 2, .ci = 1},
      {.tiao = 3, .gid = 10, .subkm = 1, .ci = 4}, {.tiao = 3, .gid = kArt + 1, .subkm = 16, .ci = 1}};
  // The result keeps the order of the entries, so index 0 is chl, 1 fnl and 2 cas.
  std::vector<LinkLibrary> libs = GroupLinkRows(Entries({"chl", "fnl", "cas"}), rows);
  ASSERT_TRUE(libs[0].list);
  EXPECT_TRUE(libs[0].entry.active);
  ASSERT_EQ(libs[0].list->records.size(), 2u) << "chl, fnl, chl: one list; record 10 once";
  EXPECT_EQ(libs[0].list->records[0].id, 10u);
  // A record's key is the sum of Ci over its rows: 2 + 3 + 4 = 9.
  EXPECT_EQ(libs[0].list->records[0].key, 9);
  EXPECT_EQ(libs[0].list->records[1].id, 11u);
  // The list's totalkey counts rows, not Ci: three rows of record 10 and one of 11 make 4.
  EXPECT_EQ(libs[0].list->totalkey, 4);
  ASSERT_TRUE(libs[1].list);
  EXPECT_EQ(libs[1].list->records.size(), 1u);
  EXPECT_FALSE(libs[2].list) << "no cas rows";
  EXPECT_FALSE(libs[2].entry.active);
}

// 45 records 0..44; page 0 holds the last 20.
TEST(SelectPage, PagesCountFromTheEnd) {
  std::vector<LinkRow> rows;
  // The Gids run from 100 to 144, so with 20 a page, page 0 is 125 to 144, page 1 is 105 to 124
  // and page 2 the remaining 100 to 104. Within a page the order stays ascending.
  for (std::uint32_t i = 0; i < 45; ++i) rows.push_back({.tiao = 1, .gid = 100 + i, .subkm = 1, .ci = 1});
  struct Case {
    std::int64_t page, size;
    std::uint32_t first;
    std::size_t count;
  };
  // The huge values check the arithmetic: page times size passes 32 bits in the last case and must
  // come out as past the end, not wrap round to a page with records. `first` is not read where
  // `count` is 0.
  for (const Case& c : std::vector<Case>{{0, 20, 125, 20}, {1, 20, 105, 20}, {2, 20, 100, 5}, {3, 20, 0, 0},
                                         {0, 2147483638, 100, 45}, {1, 2147483638, 0, 0},
                                         {2147483647, 2147483638, 0, 0}}) {
    // Built anew for each case, because SelectPage cuts the list in place.
    std::vector<LinkLibrary> libs = GroupLinkRows(Entries({"lar", "chl"}), rows);
    // The return value is the index of the listed library, here chl in second place.
    EXPECT_EQ(SelectPage(&libs, "chl", c.page, c.size), 1);
    // The total still counts the whole list after the cut.
    EXPECT_EQ(libs[1].entry.totalrec, 45);
    EXPECT_EQ(libs[1].entry.pageno, c.page);
    EXPECT_EQ(libs[1].entry.pagesize, c.size);
    if (c.count == 0) {
      EXPECT_FALSE(libs[1].list) << c.page << "/" << c.size;
      continue;
    }
    ASSERT_TRUE(libs[1].list);
    ASSERT_EQ(libs[1].list->records.size(), c.count) << c.page << "/" << c.size;
    EXPECT_EQ(libs[1].list->records.front().id, c.first);
    EXPECT_EQ(libs[1].list->records.back().id, c.first + c.count - 1);
  }
}

TEST(SelectPage, PreferredLibraryElseTheFirstWithRecords) {
  const std::vector<LinkRow> rows = {{.tiao = 1, .gid = kLar + 1, .subkm = 16, .ci = 1},
                                     {.tiao = 1, .gid = kCas + 1, .subkm = 16, .ci = 1}};
  // chl is marked active with a total of 7 but has no rows, unlike the inactive lar and cas, which
  // have one each.
  std::vector<LinkLibEntry> entries = Entries({"chl", "lar", "cas"});
  entries[0].active = true;
  entries[0].totalrec = 7;
  std::vector<LinkLibrary> libs = GroupLinkRows(entries, rows);
  EXPECT_EQ(SelectPage(&libs, "cas", 0, 20), 2);
  EXPECT_FALSE(libs[1].list) << "not listed: dropped, counts kept";
  EXPECT_EQ(libs[1].entry.totalrec, 1);
  EXPECT_EQ(libs[0].entry.totalrec, 7) << "active without rows keeps its values";
  // The first call dropped the lists it did not choose, so the second needs fresh ones.
  libs = GroupLinkRows(entries, rows);
  EXPECT_EQ(SelectPage(&libs, "chl", 0, 20), 1) << "chl has no records";
}

TEST(Counts, BeyondSixteenBits) {
  std::vector<LinkRow> rows;
  // 70000 rows with a Gid each: a 16-bit counter would wrap to 4464.
  for (std::uint32_t i = 0; i < 70000; ++i) rows.push_back({.tiao = 2, .gid = kCas + i, .subkm = 16, .ci = 2});
  rows.push_back({.tiao = 2, .gid = 5, .subkm = 3, .ci = 4});
  // A row of another article. Its SubKm would add to category 0, so a total of 1 there shows that
  // it was left out.
  rows.push_back({.tiao = 9, .gid = 6, .subkm = 1, .ci = 4});
  std::array<CategoryCount, kCategoryCount> counts;
  ASSERT_TRUE(CountCategories(rows, 2, &counts));
  EXPECT_EQ(counts[6].totalrec, 70000);
  // Here totalkey sums Ci (70000 times 2), whereas the totalkey of a library list counts rows.
  EXPECT_EQ(counts[6].totalkey, 140000);
  EXPECT_EQ(counts[0].totalrec, 1) << "SubKm 3 counts for bit 1 and bit 2";
  EXPECT_EQ(counts[1].totalkey, 4);
  EXPECT_EQ(counts[2].totalrec, 0);
  // No row cites article 4, which is reported as false.
  EXPECT_FALSE(CountCategories(rows, 4, &counts));

  // Leaves out the last two rows, so that only cas records remain.
  std::vector<LinkRow> big(rows.begin(), rows.begin() + 70000);
  std::vector<LinkLibrary> libs = GroupLinkRows(Entries({"cas"}), big);
  EXPECT_EQ(SelectPage(&libs, "cas", 0, 20), 0);
  EXPECT_EQ(libs[0].entry.totalrec, 70000);
  // Page 0 holds the last 20, so it starts at 70000 - 20 = 69980.
  EXPECT_EQ(libs[0].list->records.front().id, kCas + 69980);
}

}  // namespace
}  // namespace lawsearch::links
