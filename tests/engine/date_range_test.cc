// Date conditions answered from the index's year, quarter and month terms: the same records as
// comparing every record's date, at month and year boundaries, for open ranges, partial
// dates and ranges joined from two comparisons; and tables whose records were written
// without the terms still answer by their values.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xapian.h>

#include "engine/date_value.h"
#include "engine/layout.h"
#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

constexpr const char* kSchema = "唯一标志:number:key\n全文:text\n发布日期:date\n";

// Stored dates around month, quarter and year ends, partial dates and a record without a date.
const std::vector<std::string> kDates = {
    "1999.12.31", "2000.01.01", "2000.01.31", "2000.02.01", "2000.02.29", "2000.03.01", "2000.12.31",
    "2001.01.01", "2001",       "2001.06",    "2002.06.15", "",           "2010.05.20", "2000.02.15",
    "2000.03.31", "2000.04.01",
};

std::vector<DataRecord> Records() {
  std::vector<DataRecord> records;
  for (std::size_t i = 0; i < kDates.size(); ++i) {
    // Every other record holds the keyword, so that ranges meet keywords in an 'and'.
    records.push_back({{"唯一标志", std::to_string(i + 1)}, {"全文", i % 2 ? "合同条款" : "其他"}, {"发布日期", kDates[i]}});
  }
  return records;
}

// The records whose date (a partial date by its first day; 0 when none) passes `keep`,
// as ids; with `keyword`, only those holding the keyword.
std::string Expected(const std::function<bool(std::uint32_t)>& keep, bool keyword = false) {
  std::string ids;
  for (std::size_t i = 0; i < kDates.size(); ++i) {
    DateRange r;
    if (!ParseDate(kDates[i], &r)) r.first = 0;
    if (!keep(r.first) || (keyword && i % 2 == 0)) continue;
    ids += (ids.empty() ? "" : ",") + std::to_string(i + 1);
  }
  return ids;
}

std::string Ids(EngineFixture& db, const std::string& expression) {
  auto found = db.Search("t", expression);
  EXPECT_TRUE(found.ok) << expression << ": " << found.error;
  std::string ids;
  for (const std::string& id : found.ids) ids += (ids.empty() ? "" : ",") + id;
  return ids;
}

struct Case {
  std::string expression;
  std::string ids;
};

// Comparisons with dates at every boundary of the stored ones, each operator, ranges
// made of two comparisons, alternatives and keywords.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const char* bounds[] = {"1999.12.31", "2000",       "2000.01", "2000.01.31", "2000.02",    "2000.2.29",
                          "2000.03.01", "2000.03.31", "2000.04",    "2000.06.30", "2000.10",
                          "2000.12.31", "2001",    "2001.01.01", "2001.05.31", "2001.06",
                          "2002",       "2009",       "1990",    "2030.01.01"};
  for (const char* b : bounds) {
    DateRange q;
    EXPECT_TRUE(ParseDate(b, &q)) << b;
    std::string bound = b;
    cases.push_back({"发布日期<" + bound, Expected([&](std::uint32_t v) { return v && v < q.first; })});
    cases.push_back({"发布日期<=" + bound, Expected([&](std::uint32_t v) { return v && v <= q.last; })});
    cases.push_back({"发布日期>" + bound, Expected([&](std::uint32_t v) { return v && v > q.last; })});
    cases.push_back({"发布日期>=" + bound, Expected([&](std::uint32_t v) { return v && v >= q.first; })});
    cases.push_back({"发布日期=" + bound, Expected([&](std::uint32_t v) { return v && v >= q.first && v <= q.last; })});
    cases.push_back({"发布日期!=" + bound, Expected([&](std::uint32_t v) { return !v || v < q.first || v > q.last; })});
    for (const char* e : bounds) {
      DateRange to;
      EXPECT_TRUE(ParseDate(e, &to)) << e;
      auto between = [&](std::uint32_t v) { return v && v >= q.first && v <= to.last; };
      cases.push_back({"发布日期>=" + bound + " and 发布日期<=" + std::string(e), Expected(between)});
      cases.push_back({"全文=合同 and 发布日期<=" + std::string(e) + " and 发布日期>=" + bound, Expected(between, true)});
    }
  }
  cases.push_back({"发布日期=2000.01,2000.02.29,2001", "2,3,5,8,9,10"});
  cases.push_back({"发布日期=2000,2000.02", "2,3,4,5,6,7,14,15,16"});
  cases.push_back({"发布日期>2000.01.31 and 发布日期<2000.03.01", "4,5,14"});
  cases.push_back({"发布日期>=2000.02.01 and 发布日期<2000.02.01", ""});
  cases.push_back({"发布日期>=2000.02 and 发布日期!=2000.02.15", "4,5,6,7,8,9,10,11,13,15,16"});
  cases.push_back({"(发布日期>=2001 or 发布日期<2000) and 发布日期<=2001.06.30", "1,8,9,10"});
  cases.push_back({"not 发布日期>=2000.01.02", "1,2,12"});
  return cases;
}

class DateRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.CreateTable("t", kSchema);
    ASSERT_EQ(db_.Load("t", Records()), static_cast<int>(kDates.size())) << db_.engine().EngineErrorText(1024);
  }
  EngineFixture db_;
};

TEST_F(DateRangeTest, RangesFindTheRecordsWhoseDatesTheyHold) {
  for (const Case& c : Cases()) EXPECT_EQ(Ids(db_, c.expression), c.ids) << c.expression;
}

// As a table written before its records had the date terms: the terms taken out of every
// record and the table's mark of them removed.
TEST_F(DateRangeTest, RecordsWrittenWithoutTheTermsAreComparedByValue) {
  {
    Xapian::WritableDatabase index(IndexPath(TableDir(db_.dir(), "t")), Xapian::DB_OPEN);
    for (auto it = index.postlist_begin(""); it != index.postlist_end(""); ++it) {
      Xapian::Document doc = index.get_document(*it);
      std::vector<std::string> dated;
      for (auto t = doc.termlist_begin(); t != doc.termlist_end(); ++t) {
        std::string term = *t;
        if (term.size() > 1 && (term[1] == 'y' || term[1] == 'q' || term[1] == 'm')) dated.push_back(term);
      }
      for (const std::string& term : dated) doc.remove_term(term);
      index.replace_document(*it, doc);
    }
    index.set_metadata("date_periods_from", "");
    index.commit();
  }
  for (const Case& c : Cases()) EXPECT_EQ(Ids(db_, c.expression), c.ids) << c.expression;
  // A later write marks the records it adds, not those before it.
  ASSERT_EQ(db_.Load("t", {{{"唯一标志", "99"}, {"全文", "其他"}, {"发布日期", "1980.01.01"}}}), 1);
  EXPECT_EQ(Ids(db_, "发布日期<2000"), "1,99");
  EXPECT_EQ(Ids(db_, "发布日期>=2000.01 and 发布日期<=2000.01"), "2,3");
  EXPECT_EQ(Ids(db_, "发布日期=1980"), "99");
}

}  // namespace
}  // namespace lawsearch::engine
