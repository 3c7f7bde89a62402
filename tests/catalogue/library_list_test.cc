/*
 * Checks the library list script, the update date, the default sort orders and the date patterns
 * against an in-memory engine whose tables each test sets by hand. The fixture joins that engine
 * with a connection and a small settings file; a test fills engine_.tables or rewrites lastupdate,
 * calls the code and compares the text. The list block also carries the date, so tests that
 * compare it whole fix a date in the update-time table or the setting. A connection handle of 0
 * means no connection. ExpectNothingOpen then checks that list and result handles were released.
 */
#include "catalogue/library_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "catalogue/sort_order.h"
#include "catalogue/update_time.h"
#include "support/fake_engine.h"

namespace lawsearch::catalogue {
namespace {

using lawsearch::testing::FakeEngine;

// Built with strftime and not with FormatToday, so the date code is not compared with itself. It
// uses local time; the eight digits and the terminator fit the buffer.
std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &local);
  return buf;
}

// An engine connection and settings with a given lastupdate.
class CatalogueEngine : public ::testing::Test {
 protected:
  // The settings file is first written in the body, after settings_ was constructed with its path.
  // Tests rewrite it later too, and the new value must be seen by the next call.
  CatalogueEngine() : connection_(engine_), settings_(SettingsPath()), toolkit_(settings_) {
    connection_.m_hConnection = engine_.EngineConnect("");
    SetLastUpdate("");
  }
  ~CatalogueEngine() override { std::filesystem::remove(settings_.path()); }

  // The process id and the test name keep tests that run side by side from sharing a file. The
  // function is static because it runs while the members are still being constructed.
  static std::string SettingsPath() {
    return (std::filesystem::temp_directory_path() /
            ("catalogue_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
        .string();
  }
  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // rename. The rename then replaces the settings file in one step, and no reader meets a
  // half-written one.
  void SetLastUpdate(const std::string& value) {
    std::string tmp = settings_.path() + ".tmp";
    { std::ofstream(tmp, std::ios::binary) << "[Software\\Velquist]\nedn15lastupdate=" << value << "\n"; }
    std::filesystem::rename(tmp, settings_.path());
  }
  // The update-time table with one record per value (nullptr: a record without UpTime).
  static FakeEngine::Table UpdateTimes(std::vector<const char*> values) {
    // The record count is taken from the list so that it agrees with the records. A nullptr
    // becomes a record with another field, whose UpTime cannot be read, which is a different case
    // from an UpTime that is empty.
    FakeEngine::Table table{"dbupmaxid", static_cast<std::int32_t>(values.size()), "", {"UpTime"}, {}};
    for (const char* v : values) {
      table.records.push_back(v ? FakeEngine::Record{{"UpTime", v}} : FakeEngine::Record{{"Other", "x"}});
    }
    return table;
  }
  std::string List(std::string_view filter) { return BuildLibraryList(connection_, toolkit_, filter); }
  // Everything the code under test opened was released.
  void ExpectNothingOpen() {
    EXPECT_EQ(engine_.open_lists(), 0u);
    EXPECT_EQ(engine_.open_results(), 0u);
  }

  // The order of these members matters: connection_ is built from engine_ and toolkit_ from
  // settings_, and members are constructed in the order they are declared.
  FakeEngine engine_;
  frame::EngineConnection connection_;
  frame::Settings settings_;
  frame::SearchToolkit toolkit_;
};

TEST(LibraryFilter, StandardFilterNamesTheVisibleLibraries) {
  EXPECT_EQ(StandardLibraryFilter(),
            "n#atr#con#fmt#art#cas#chl#lar#eng#fnln#hkd#twd#aom#lfbj#iel#eag#fnl#jou#jin#siy#syitem#ping#T1#T2#T3#");
  // The leading n of the filter is no library; the 24 codes run from atr to T3.
  EXPECT_EQ(VisibleLibraries().size(), 24u);
}

// A code counts only as #code# starting after position 0. So #newlaw# fails while n#newlaw#
// passes, and #chl#chl# passes through its second match at position 4. The closing hash is needed
// too, which keeps fnl from matching fnln.
TEST(LibraryFilter, CodeMustStandBetweenHashesAfterTheFirstByte) {
  struct Case {
    const char* filter;
    const char* code;
    bool permitted;
  } cases[] = {
      {"#newlaw#", "newlaw", false},  {"n#newlaw#", "newlaw", true}, {"#chl#chl#", "chl", true},
      {"n#chl#", "ch", false},        {"n#chl#", "hl", false},       {"n#chl#", "CHL", false},
      {"n#a#b#", "b", true},          {"n#chl", "chl", false},       {"", "chl", false},
      {"n#fnln#", "fnl", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryPermitted(c.filter, c.code), c.permitted) << c.filter << " " << c.code;
  }
}

// Without a connection the tables set here are not consulted: the list is empty and the date is
// the constant 20030101, not the 20240105 of the table.
TEST_F(CatalogueEngine, NoConnectionGivesTheFixedBlock) {
  engine_.tables = {{"chl", 12, "", {}, {}}, UpdateTimes({"20240105"})};
  connection_.m_hConnection = 0;
  EXPECT_EQ(List(StandardLibraryFilter()), "var m_ShowLibList = new Array();\r\nvar m_UpdateTime=\"20030101\";\r\n");
}

// The filter drops chl1, chl2, x and dbupmaxid, and empty entries between or after commas are
// skipped. The view fgk is not permitted itself, yet its members cas and fnl are listed under its
// name. T1 is permitted but has no title, so its title is an empty string.
TEST_F(CatalogueEngine, ListsPermittedTablesAndViewMembersInEngineOrder) {
  engine_.tables = {{"lar", 5, "", {}, {}},        {"chl", 12, "chl1,,chl2", {}, {}}, UpdateTimes({"20240105"}),
                    {"fgk", 0, "cas,fnl,x", {}, {}}, {"T1", 3, "", {}, {}},            {"", 9, "jou,", {}, {}}};
  EXPECT_EQ(List(StandardLibraryFilter()),
            "var m_ShowLibList = new Array(\"lar\",\"lar\",\"中国地方法规规章库\",5,"
            "\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12,"
            "\"cas\",\"fgk\",\"最高人民法院公报案例库\",0,\"fnl\",\"fgk\",\"中国法院裁判文书库\",0,"
            "\"T1\",\"T1\",\"\",3,\"jou\",\"\",\"法学期刊目录\",0);\r\n"
            "var m_UpdateTime =\"20240105\";\r\n");
  ExpectNothingOpen();
}

TEST_F(CatalogueEngine, MembersAreListedWhenTheFilterPermitsThem) {
  engine_.tables = {{"chl", 12, "chl1,,chl2", {}, {}}, UpdateTimes({"20240105"})};
  EXPECT_EQ(List("n#chl#"), "var m_ShowLibList = new Array(\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12);\r\n"
                            "var m_UpdateTime =\"20240105\";\r\n");
  EXPECT_EQ(List("n#chl#chl2#"), "var m_ShowLibList = new Array(\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12,"
                                 "\"chl2\",\"chl\",\"\",0);\r\n"
                                 "var m_UpdateTime =\"20240105\";\r\n");
  // Members count whether or not the view itself is permitted.
  EXPECT_EQ(List("n#chl2#"), "var m_ShowLibList = new Array(\"chl2\",\"chl\",\"\",0);\r\n"
                             "var m_UpdateTime =\"20240105\";\r\n");
  ExpectNothingOpen();
}

// A quote gets a backslash and </ becomes <\/, so a table name can neither end its string nor
// close the script element. Only this fragment is compared, because the date in the block would be
// today's.
TEST_F(CatalogueEngine, TableNamesAreEscapedForTheScript) {
  engine_.tables = {{"a\"b", 1, "c</d", {}, {}}};
  std::string block = List("n#a\"b#c</d#");
  EXPECT_NE(block.find("\"a\\\"b\",\"a\\\"b\",\"\",1,\"c<\\/d\",\"a\\\"b\",\"\",0);"), std::string::npos) << block;
}

TEST_F(CatalogueEngine, FailedOrEmptyTableListStillGivesTheDate) {
  const std::string empty = "var m_ShowLibList = new Array();\r\n";
  // The listing fails.
  engine_.tables = {UpdateTimes({"2009.03.15"})};
  // Only the listing of tables fails here; the update-time table can still be searched, so the
  // block keeps the engine's date.
  engine_.table_list_fails = true;
  EXPECT_EQ(List(StandardLibraryFilter()), empty + "var m_UpdateTime =\"20090315\";\r\n");
  ExpectNothingOpen();
  // The listing holds no library the filter permits.
  engine_.table_list_fails = false;
  EXPECT_EQ(List(StandardLibraryFilter()), empty + "var m_UpdateTime =\"20090315\";\r\n");
  ExpectNothingOpen();
  // The engine holds no table at all: the date of the setting.
  engine_.tables.clear();
  // A date far in the future can be told from today's, which would win over an older setting.
  SetLastUpdate("2999.03.15");
  EXPECT_EQ(List(StandardLibraryFilter()), empty + "var m_UpdateTime =\"29990315\";\r\n");
  ExpectNothingOpen();
}

// Dates are compared without their dots and the later one wins. If the engine gives no usable
// date, today's takes its place and the setting has to beat that: 2999.12.31 does, 20000101 does
// not.
TEST_F(CatalogueEngine, UpdateTimeIsTheLaterOfEngineAndSetting) {
  struct Case {
    bool table;                        // the engine holds the update-time table
    std::vector<const char*> uptimes;  // its records (nullptr: a record without UpTime)
    const char* setting;
    std::string expected;
  } cases[] = {
      {true, {"2009.12.31"}, "2010.01.01", "20100101"},
      // The newest record counts, wherever the table holds it.
      {true, {"2009.01.01", "2009.12.31", "2008.05.05"}, "2009.01.01", "20091231"},
      {true, {"29991231"}, "", "29991231"},
      {true, {"19991231"}, "", "19991231"},  // an engine record wins over today's date
      {true, {"2999123100000000000"}, "", "2999123100000000000"},  // 19 bytes: still a date
      {true, {"29991231000000000000"}, "", Today()},  // 20 bytes, too long: today's date
      {true, {""}, "", Today()},
      {true, {nullptr}, "20000101", Today()},  // the read fails
      {true, {}, "", Today()},
      {false, {}, "2999.12.31", "29991231"},
      {false, {}, "", Today()},
  };
  for (const Case& c : cases) {
    // The label tests for an empty list before it looks at the first value, and for nullptr before
    // it makes a string from it, since either would be undefined behaviour.
    SCOPED_TRACE(std::string(c.uptimes.empty() || !c.uptimes.front() ? "-" : c.uptimes.front()) + " / " + c.setting);
    engine_.tables.clear();
    if (c.table) engine_.tables.push_back(UpdateTimes(c.uptimes));
    SetLastUpdate(c.setting);
    EXPECT_EQ(DataUpdateTime(connection_, toolkit_), c.expected);
    ExpectNothingOpen();
  }
}

// Table and setting both say 2999, yet today's date is expected: without a connection neither of
// them counts.
TEST_F(CatalogueEngine, UpdateTimeWithoutConnectionIsToday) {
  engine_.tables = {UpdateTimes({"29991231"})};
  connection_.m_hConnection = 0;
  SetLastUpdate("29991231");
  EXPECT_EQ(DataUpdateTime(connection_, toolkit_), Today());
}

// Codes compare exactly, so CHL has no order, like an unknown or empty code. A known code such as
// siy may have none either.
TEST_F(CatalogueEngine, DefaultSortOrders) {
  struct Case {
    const char* code;
    const char* sort;
  } cases[] = {
      {"", ""},
      {"CHL", ""},
      {"xyz", ""},
      {"lar", "-发布日期"},
      {"chm", "-发布日期"},
      {"blgj", "-发布日期"},
      {"ping", "-终审日期"},
      {"lfbj", "-发布日期,+效力级别"},
      {"con", "-唯一标志"},
      {"alf", "Gid"},
      {"userword", "-submitdate"},
      {"syitem", "+TGid,+CGid,+ItemNum"},
      {"siy", ""},
      {"sylinklaw", "-SyGid"},
      {"jou", "+类别,-年份,-期号,+页码"},
      {"comp", "+DispType"},
      {"twd", "-日期"},
  };
  // Only chl depends on the edition column, which every table here has.
  for (const Case& c : cases) engine_.tables.push_back({c.code, 0, "", {"编著排序"}, {}});
  for (const Case& c : cases) EXPECT_EQ(DefaultSort(c.code, connection_), c.sort) << c.code;
}

TEST_F(CatalogueEngine, ChlSortsByEditionWhenTheTableHasTheColumn) {
  const FakeEngine::Table with{"chl", 0, "", {"标题", "编著排序"}, {}};
  const FakeEngine::Table without{"chl", 0, "", {"标题"}, {}};
  const FakeEngine::Table other{"lar", 0, "", {"编著排序"}, {}};

  engine_.tables = {with};
  EXPECT_EQ(DefaultSort("chl", connection_), "-编著排序,-发布日期");
  EXPECT_TRUE(HasSortField("chl", connection_));
  ExpectNothingOpen();

  // The column of chl counts, not that of another table or another column of chl.
  engine_.tables = {without, other};
  // The column in lar does not help chl. HasSortField reports it for lar all the same, since it
  // answers for whichever table is asked; DefaultSort makes use of it for chl.
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_FALSE(HasSortField("chl", connection_));
  EXPECT_TRUE(HasSortField("lar", connection_));
  ExpectNothingOpen();

  // The listing fails: the engine has no table chl.
  engine_.tables = {other};
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_FALSE(HasSortField("chl", connection_));
  ExpectNothingOpen();

  engine_.tables = {with};
  connection_.m_hConnection = 0;
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_FALSE(HasSortField("chl", connection_));
}

// Every occurrence of yyyy, mm and dd is replaced, so yyyyyyyy gives 20092009, and mmm gives 03
// followed by the m left over. Single or capital letters stay as they are, and an empty pattern
// means yyyymmdd.
TEST(FormatDate, ReplacesYearMonthDayInThatOrder) {
  std::tm date{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 March 2009.
  date.tm_year = 2009 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 5;
  struct Case {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"", "20090305"},           {"yyyymmdd", "20090305"}, {"yyyy-mm-dd", "2009-03-05"},
      {"dd.mm.yyyy", "05.03.2009"}, {"yyyyyyyy", "20092009"}, {"mmm", "03m"},
      {"ymd", "ymd"},             {"YYYY", "YYYY"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(c.pattern, date), c.expected) << c.pattern;
  EXPECT_EQ(FormatToday(""), Today());
}

}  // namespace
}  // namespace lawsearch::catalogue
