// The search form and its preview of chl over the real engine: the preview's lines, its
// result sets released and their ids written as 0, the cache kept for a day and only when
// every group succeeded; over a fake engine that holds one request inside its searches:
// the lock is free meanwhile and the first preview stored stays.
#include "search/pages/search_form_page.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "catalogue/library_list.h"
#include "page_installation.h"
#include "search/search_form_counts.h"
#include "support/fake_engine.h"
#include "support/installation.h"

namespace lawsearch::search {
namespace {

constexpr std::time_t kHour = 3600;

class SearchForm : public testing::PageInstallation {
 protected:
  void SetUp() override {
    Open({"chl"});
    now_ = ext().m_tSearchFormCache;
  }
  // A chl law of level `level`, issued on day `day` of January 2001.
  void Law(int gid, std::string_view level, int day) {
    Append("chl", "唯一标志=" + std::to_string(gid) + "\n法规标题=法" + std::to_string(gid) +
                      "\n发布日期=2001.01." + (day < 10 ? "0" : "") + std::to_string(day) + "\n效力级别=#" +
                      std::string(level) + "#");
  }
  Clock At() {
    return [this] { return now_; };
  }
  std::string Form() { return Script(Run(ShowSearchFormAt, At())); }
  std::string Preview() { return CachedSearchFormPreview(ext(), At()); }

  std::time_t now_ = 0;
};

std::string Statistics(int k, int records, int reccount) {
  return "m_LibInfoList[" + std::to_string(k) + "] = {name:\"chl\", totalrec: " + std::to_string(records) +
         ", totalkey: " + std::to_string(records) + ", pagesize:5, pageno: 0, reccount: " + std::to_string(reccount) +
         "};\r\n";
}

TEST_F(SearchForm, FourGroupsOfFiveNewestWithoutSelectIds) {
  for (int gid = 1; gid <= 7; ++gid) Law(gid, "XA01", gid);  // gid 7 is the newest
  Law(8, "XC02", 1);
  Law(9, "XE03", 1);
  Law(10, "XS10", 2);
  Law(11, "XM07", 1);  // a level of no group
  const std::string script = Form();
  const std::string head = catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter()) +
                           "var m_LibCount=4;\r\n"
                           "var m_LibInfoList=new Array(4);\r\n"
                           "var m_LibFldList=new Array(4);\r\n"
                           "var m_LibRecList=new Array(4);\r\n"
                           "var m_SortList=new Array(4);\r\n"
                           "var m_SortRecNum=new Array(4);\r\n"
                           "var m_SortField=new Array(4);\r\n"
                           "var m_SortFieldMark=new Array(4);\r\n"
                           "var m_SortInfoList=new Array(4);\r\n"
                           "var m_SortNameList=new Array(4);\r\n"
                           "var m_SubSelectId=new Array(4);\r\n"
                           "var m_PreWhereList = new Array(4);\r\n"
                           "var m_SelectIdList = new Array(4);\r\n"
                           "m_PreWhereList[0]=\"效力级别=%#XA01%\";\r\n" +
                           Statistics(0, 7, 5);
  EXPECT_TRUE(script.starts_with(head)) << script;
  const std::string lines[] = {
      "m_SelectIdList[0] = 0;\r\n",
      "m_LibRecList[0][0] = new Array(5);\r\nm_LibRecList[0][0][0] = new Array(0,7,\"法7\",",
      "m_LibRecList[0][0][4] = new Array(4,3,\"法3\",",
      "m_PreWhereList[1]=\"效力级别=%#XC02%\";\r\n" + Statistics(1, 1, 1),
      "m_SelectIdList[1] = 0;\r\n",
      "m_PreWhereList[2]=\"效力级别=%#XG04%\";\r\n" + Statistics(2, 0, 0),
      "m_SelectIdList[2] = 0;\r\n",
      "m_LibRecList[2][0] = new Array(0);\r\n",
      "m_PreWhereList[3]=\"(效力级别=%#XE03% OR 效力级别=%#XI05% OR 效力级别=%#XK06%  OR 效力级别=%#XQ09%  OR "
      "效力级别=%#XS10%)\";\r\n" + Statistics(3, 2, 2),
      "m_SelectIdList[3] = 0;\r\n",
      "m_LibRecList[3][0][0] = new Array(0,10,\"法10\",",
  };
  for (const std::string& line : lines) EXPECT_NE(script.find(line), std::string::npos) << line;
  EXPECT_EQ(script.find("m_LibRecList[0][0][5]"), std::string::npos);
  EXPECT_EQ(script.find("m_ErrorInfo"), std::string::npos);
  // Nothing stays open: the preview outlives any result set.
  EXPECT_EQ(engine_.open_results(), 0u);
  // The preview is what the page shows after the library list.
  EXPECT_EQ(catalogue::BuildLibraryList(ext(), catalogue::StandardLibraryFilter()) + ext().m_strSearchFormCache,
            script);
}

TEST_F(SearchForm, KeptForADay) {
  Law(1, "XA01", 1);
  const std::string first = Form();
  ASSERT_NE(first.find(Statistics(0, 1, 1)), std::string::npos) << first;
  const std::time_t built = now_;
  Law(2, "XA01", 2);
  const int searches = engine_.searches();
  // Within 24 whole hours either way (24 h 59 min is still 24 whole hours), no search runs.
  for (std::time_t at : {built, built + 24 * kHour + 59 * 60, built - 24 * kHour - 3599}) {
    now_ = at;
    EXPECT_EQ(Preview(), ext().m_strSearchFormCache) << at - built;
    EXPECT_NE(Preview().find(Statistics(0, 1, 1)), std::string::npos) << at - built;
  }
  EXPECT_EQ(engine_.searches(), searches);
  // 25 hours later it is built again and kept from then on.
  now_ = built + 25 * kHour;
  EXPECT_NE(Preview().find(Statistics(0, 2, 2)), std::string::npos);
  EXPECT_EQ(ext().m_tSearchFormCache, now_);
  EXPECT_GT(engine_.searches(), searches);
  // A clock set back by more than a day builds it too.
  Law(3, "XA01", 3);
  now_ = built - kHour;
  EXPECT_NE(Preview().find(Statistics(0, 3, 3)), std::string::npos);
}

TEST_F(SearchForm, FailedGroupIsShownButNotKept) {
  Law(2, "XG04", 1);
  Law(3, "XE03", 1);
  // The first group finds nothing (so it reads no rows); the second group's search fails.
  engine_.fail_search = engine_.searches() + 2;
  SearchFormPreview failed = SearchFormCounts(ext());
  EXPECT_FALSE(failed.complete);
  // The failed group is its failure line alone; the groups after it are still written.
  EXPECT_NE(failed.script.find("m_LibRecList[0][0] = new Array(0);\r\n"
                               "m_ErrorInfo=\"查询失败chl.原因:scripted failure系统将退出\";\r\n"
                               "m_PreWhereList[2]=\"效力级别=%#XG04%\";\r\n" +
                               Statistics(2, 1, 1)),
            std::string::npos)
      << failed.script;
  EXPECT_NE(failed.script.find(Statistics(3, 1, 1)), std::string::npos);
  EXPECT_EQ(engine_.open_results(), 0u);

  // Through the cache: a preview with a failed group is not kept, so the next request
  // builds it again, and that complete one is kept.
  engine_.fail_search = engine_.searches() + 1;
  const std::string shown = Preview();
  EXPECT_NE(shown.find("m_ErrorInfo="), std::string::npos);
  EXPECT_EQ(ext().m_strSearchFormCache, "");
  const std::string complete = Preview();
  EXPECT_EQ(complete.find("m_ErrorInfo="), std::string::npos);
  EXPECT_EQ(ext().m_strSearchFormCache, complete);
}

TEST_F(SearchForm, StopsAtTheStartUpGate) {
  ext().m_strStartupError = "引擎错误";
  EXPECT_EQ(Run(ShowSearchFormAt, At()), "<br>系统错误信息提示(check grant):引擎错误");
  EXPECT_EQ(ext().m_strSearchFormCache, "");
}

// Finds every record of a table whatever the expression; the first search waits there
// until the test lets it go.
class GatedEngine : public lawsearch::testing::FakeEngine {
 public:
  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                        std::string_view, std::string_view sort) override {
    {
      std::unique_lock<std::mutex> lock(gate);
      if (!held) {
        held = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
      }
    }
    return FakeEngine::Search(connection, info, table, "", sort);
  }
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(gate);
    changed.wait(lock, [this] { return held; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(gate);
    released = true;
    changed.notify_all();
  }

 private:
  std::mutex gate;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
};

TEST(SearchFormCache, SearchesRunOutsideTheLockAndTheFirstStoredStays) {
  GatedEngine engine;
  engine.tables = {{"chl", 1, "", {"唯一标志"}, {{{"唯一标志", "1"}}}}};
  test_support::TempDir dir;
  test_support::WriteBytes(dir.path() / "settings.ini",
                           "[Software\\Velquist]\nedn15setuppath=" + dir.path().string() + "\n");
  frame::Settings settings((dir.path() / "settings.ini").string());
  frame::SearchExtension ext(engine, settings);
  const Clock clock = [] { return std::time_t{1000000}; };

  std::string held_preview;
  std::thread held([&] { held_preview = CachedSearchFormPreview(ext, clock); });
  engine.WaitUntilHeld();
  // The held request is inside its searches, and the lock is free.
  const bool lock_free = ext.m_lock.try_lock();
  if (lock_free) ext.m_lock.unlock();
  if (!lock_free) {
    engine.Release();
    held.join();
    FAIL() << "the preview searches run under the extension's lock";
  }
  // Another request does not wait for it: it builds and stores its own preview.
  const std::string second = CachedSearchFormPreview(ext, clock);
  EXPECT_NE(second.find("totalrec: 1,"), std::string::npos) << second;
  EXPECT_EQ(ext.m_strSearchFormCache, second);

  // The held request then finds one more record, but the preview stored first stays.
  engine.tables[0].records.push_back({{"唯一标志", "2"}});
  engine.Release();
  held.join();
  EXPECT_NE(held_preview.find("totalrec: 2,"), std::string::npos) << held_preview;
  EXPECT_EQ(ext.m_strSearchFormCache, second);
  EXPECT_EQ(CachedSearchFormPreview(ext, clock), second);
  EXPECT_EQ(engine.open_results(), 0u);
}

TEST(PreviewExpired, MoreThan24WholeHoursEitherWay) {
  struct Case {
    std::time_t built, now;
    bool expired;
  } cases[] = {
      {0, 0, false},
      {0, 25 * kHour - 1, false},
      {0, 25 * kHour, true},
      {25 * kHour, 0, true},
      {25 * kHour - 1, 0, false},
      {std::numeric_limits<std::time_t>::min(), std::numeric_limits<std::time_t>::max(), true},
      {std::numeric_limits<std::time_t>::max(), std::numeric_limits<std::time_t>::min(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewExpired(c.built, c.now), c.expired) << c.built << " " << c.now;
}

}  // namespace
}  // namespace lawsearch::search
