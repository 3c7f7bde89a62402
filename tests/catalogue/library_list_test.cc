#include "catalogue/library_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "catalogue/sort_order.h"
#include "catalogue/update_time.h"
#include "catalogue/scripted_engine.h"

namespace lawsearch::catalogue {
namespace {

using testing::ScriptedEngine;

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
  CatalogueEngine() : connection_(engine_), settings_(SettingsPath()), toolkit_(settings_) {
    connection_.m_hConnection = ScriptedEngine::kConnection;
    SetLastUpdate("");
  }
  ~CatalogueEngine() override { std::filesystem::remove(settings_.path()); }

  static std::string SettingsPath() {
    return (std::filesystem::temp_directory_path() /
            ("catalogue_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
        .string();
  }
  void SetLastUpdate(const std::string& value) {
    std::string tmp = settings_.path() + ".tmp";
    { std::ofstream(tmp, std::ios::binary) << "[Software\\Velquist]\nedn15lastupdate=" << value << "\n"; }
    std::filesystem::rename(tmp, settings_.path());
  }
  std::string List(std::string_view filter) { return BuildLibraryList(connection_, toolkit_, filter); }

  ScriptedEngine engine_;
  frame::EngineConnection connection_;
  frame::Settings settings_;
  frame::SearchToolkit toolkit_;
};

TEST(LibraryFilter, StandardFilterNamesTheVisibleLibraries) {
  EXPECT_EQ(StandardLibraryFilter(),
            "n#atr#con#fmt#art#cas#chl#lar#eng#fnln#hkd#twd#aom#lfbj#iel#eag#fnl#jou#jin#siy#syitem#ping#T1#T2#T3#");
  EXPECT_EQ(VisibleLibraries().size(), 24u);
}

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

TEST_F(CatalogueEngine, NoConnectionGivesTheFixedBlock) {
  connection_.m_hConnection = 0;
  EXPECT_EQ(List(StandardLibraryFilter()), "var m_ShowLibList = new Array();\r\nvar m_UpdateTime=\"20030101\";\r\n");
  EXPECT_TRUE(engine_.listed.empty());
  EXPECT_TRUE(engine_.searched.empty());
}

TEST_F(CatalogueEngine, ListsPermittedTablesAndViewMembersInEngineOrder) {
  engine_.tables = {{"lar", 5, ""},       {"chl", 12, "chl1,,chl2"}, {"dbupmaxid", 1, ""},
                    {"fgk", 0, "cas,fnl,x"}, {"T1", 3, ""},         {"", 9, "jou,"}};
  engine_.table_count = static_cast<int>(engine_.tables.size());
  engine_.uptime_found = true;
  engine_.uptime_records = 1;
  engine_.uptime = "20240105";
  engine_.uptime_read = 8;
  EXPECT_EQ(List(StandardLibraryFilter()),
            "var m_ShowLibList = new Array(\"lar\",\"lar\",\"中国地方法规规章库\",5,"
            "\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12,"
            "\"cas\",\"fgk\",\"最高人民法院公报案例库\",0,\"fnl\",\"fgk\",\"中国法院裁判文书库\",0,"
            "\"T1\",\"T1\",\"\",3,\"jou\",\"\",\"法学期刊目录\",0);\r\n"
            "var m_UpdateTime =\"20240105\";\r\n");
  EXPECT_EQ(engine_.listed, (std::vector<std::string>{"16 * "}));
  EXPECT_EQ(engine_.freed_lists, (std::vector<engine::Handle>{ScriptedEngine::kTableList}));
}

TEST_F(CatalogueEngine, MembersAreListedWhenTheFilterPermitsThem) {
  engine_.tables = {{"chl", 12, "chl1,,chl2"}};
  engine_.table_count = 1;
  engine_.uptime_found = true;
  engine_.uptime_records = 1;
  engine_.uptime = "20240105";
  engine_.uptime_read = 8;
  EXPECT_EQ(List("n#chl#"), "var m_ShowLibList = new Array(\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12);\r\n"
                            "var m_UpdateTime =\"20240105\";\r\n");
  EXPECT_EQ(List("n#chl#chl2#"), "var m_ShowLibList = new Array(\"chl\",\"chl\",\"中国法律法规规章司法解释全库\",12,"
                                 "\"chl2\",\"chl\",\"\",0);\r\n"
                                 "var m_UpdateTime =\"20240105\";\r\n");
  // Members count whether or not the view itself is permitted.
  EXPECT_EQ(List("n#chl2#"), "var m_ShowLibList = new Array(\"chl2\",\"chl\",\"\",0);\r\n"
                             "var m_UpdateTime =\"20240105\";\r\n");
}

TEST_F(CatalogueEngine, TableNamesAreEscapedForTheScript) {
  engine_.tables = {{"a\"b", 1, "c</d"}};
  engine_.table_count = 1;
  std::string block = List("n#a\"b#c</d#");
  EXPECT_NE(block.find("\"a\\\"b\",\"a\\\"b\",\"\",1,\"c<\\/d\",\"a\\\"b\",\"\",0);"), std::string::npos) << block;
}

TEST_F(CatalogueEngine, FailedOrEmptyTableListStillGivesTheDate) {
  engine_.uptime_found = true;
  engine_.uptime_records = 1;
  engine_.uptime = "2009.03.15";
  engine_.uptime_read = 10;
  for (int count : {-3, 0}) {
    engine_.table_count = count;
    engine_.freed_lists.clear();
    EXPECT_EQ(List(StandardLibraryFilter()), "var m_ShowLibList = new Array();\r\nvar m_UpdateTime =\"20090315\";\r\n");
    EXPECT_EQ(engine_.freed_lists.size(), 1u) << count;
  }
}

TEST_F(CatalogueEngine, UpdateTimeIsTheLaterOfEngineAndSetting) {
  struct Case {
    bool found;
    int records;
    int read;
    const char* uptime;
    const char* setting;
    std::string expected;
  } cases[] = {
      {true, 1, 10, "2009.12.31", "2010.01.01", "20100101"},
      {true, 3, 10, "2009.12.31", "2009.01.01", "20091231"},
      {true, 1, 8, "29991231", "", "29991231"},
      {true, 1, 8, "19991231", "", "19991231"},  // an engine record wins over today's date
      {true, 1, 20, "29991231000000000000", "", Today()},  // too long: today's date
      {true, 1, 0, "", "", Today()},
      {true, 1, -1, "", "20000101", Today()},
      {true, 0, 8, "29991231", "", Today()},
      {false, 0, 0, "", "2999.12.31", "29991231"},
      {false, 0, 0, "", "", Today()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uptime) + " / " + c.setting);
    engine_.uptime_found = c.found;
    engine_.uptime_records = c.records;
    engine_.uptime_read = c.read;
    engine_.uptime = c.uptime;
    SetLastUpdate(c.setting);
    engine_.freed_results.clear();
    EXPECT_EQ(DataUpdateTime(connection_, toolkit_), c.expected);
    // The result set is released, also when the search found none.
    EXPECT_EQ(engine_.freed_results,
              (std::vector<engine::Handle>{c.found ? ScriptedEngine::kResult : engine::Handle{0}}));
  }
  EXPECT_EQ(engine_.searched.back(), "dbupmaxid||-UpTime");
}

TEST_F(CatalogueEngine, UpdateTimeWithoutConnectionIsToday) {
  connection_.m_hConnection = 0;
  SetLastUpdate("29991231");
  EXPECT_EQ(DataUpdateTime(connection_, toolkit_), Today());
  EXPECT_TRUE(engine_.searched.empty());
}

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
  for (const Case& c : cases) EXPECT_EQ(DefaultSort(c.code, connection_), c.sort) << c.code;
  EXPECT_TRUE(engine_.listed.empty());
}

TEST_F(CatalogueEngine, ChlSortsByEditionWhenTheTableHasTheColumn) {
  engine_.field_count = 1;
  EXPECT_EQ(DefaultSort("chl", connection_), "-编著排序,-发布日期");
  EXPECT_EQ(engine_.listed, (std::vector<std::string>{"17 chl 编著排序"}));
  EXPECT_EQ(engine_.freed_lists, (std::vector<engine::Handle>{ScriptedEngine::kFieldList}));

  engine_.field_count = 0;
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_EQ(engine_.freed_lists.size(), 2u);

  // A failed listing is not released.
  engine_.field_count = -1;
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_FALSE(HasSortField("chl", connection_));
  EXPECT_EQ(engine_.freed_lists.size(), 2u);

  engine_.field_count = 1;
  connection_.m_hConnection = 0;
  EXPECT_EQ(DefaultSort("chl", connection_), "-发布日期");
  EXPECT_EQ(engine_.listed.size(), 4u);
}

TEST(FormatDate, ReplacesYearMonthDayInThatOrder) {
  std::tm date{};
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
