// The same-class and citation lists of a record, over the real engine with small
// library tables: their exact lines, what they list and in which order, their failure
// lines, and that every result set they open is released.
#include "record/record_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "search/result_engine.h"

namespace lawsearch::record {
namespace {

// Opens the script whenever the search worked, even with nothing to list; a failed list search
// gives an empty script instead.
constexpr std::string_view kSameClassHead =
    "var m_TongLeiInfoList = new Array(1);\r\n"
    "var m_TongLeiFldList = new Array(1);\r\n"
    "var m_TongLeiRecList = new Array(1);\r\n";
constexpr std::string_view kCitationHead =
    "var m_YinYongInfoListExc = new Array(1);\r\n"
    "var m_YinYongFldListExc = new Array(1);\r\n"
    "var m_YinYongRecListExc = new Array(1);\r\n";
// Names the 19 values of each citation line in their order, so a value's position in the expected
// lines below can be read off here.
constexpr std::string_view kCitationFields =
    "m_YinYongFldListExc[0] = new Array(\"id\", \"htmgid\", \"tiao\", \"lib\", \"htmname\", \"htmfdate\", "
    "\"subkm\", \"cas\", \"fnl\", \"lar\", \"art\", \"his\", \"jin\", \"siy\", \"chl1\", \"chl2\", \"chl3\", "
    "\"chl4\", \"chl5\");\r\n";
// Unlike the lines for a search that found nothing, the info and field arrays have length 0 here,
// while the record array still holds one empty list at index 0.
constexpr std::string_view kCitationFailure =
    "var m_YinYongInfoListExc = new Array(0);\r\n"
    "var m_YinYongFldListExc = new Array(0);\r\n"
    "var m_YinYongRecListExc = new Array(1);\r\n"
    "m_YinYongRecListExc[0] = new Array(0);\r\n";

// A Gid of fnl (prefix 0x07), which the case libraries without a prefix of their own carry.
constexpr std::int32_t kCase = 0x07000010;

// Pads to two digits, so 5 gives 2001.01.05, the form the citation lines print.
std::string Day(int day) { return std::string("2001.01.") + (day < 10 ? "0" : "") + std::to_string(day); }

// The helpers fill small tables and the tests read back the script. Several tests end by checking
// that open_results() is 0, since a set left open would not show in the script.
class RecordListsTest : public search::testing::ResultEngine {
 protected:
  void SetUp() override { Open({"chl", "fnl", "fnln", "eng", "alf", "syitem"}); }

  // Any library but chl gets the case column names, so this suits chl and the case libraries; the
  // eng test appends its records by hand.
  void Record(std::string_view library, std::int32_t gid, std::string_view title, std::string_view category,
              int day) {
    const bool cases = library != "chl";
    AppendFields(library, {{"唯一标志", std::to_string(gid)},
                           {cases ? "案例标题" : "法规标题", title},
                           {"类别", category},
                           {cases ? "终审日期" : "发布日期", Day(day)}});
  }
  // Record `gid` cites article `tiao` of law `law`; `counts`: further columns and values.
  void Citation(std::int32_t gid, std::string_view law, std::string_view tiao, std::string_view title, int subkm,
                int day, std::initializer_list<std::pair<std::string_view, std::string_view>> counts = {}) {
    std::string record;  // fields separated by NUL bytes, as the title may hold line breaks
    // Each field closes with a NUL, which lets a title such as 乙\r\n法 go in whole instead of being
    // split at its line break.
    auto field = [&](std::string_view column, std::string_view value) {
      record.append(column).append("=").append(value).push_back('\0');
    };
    field("Gid", std::to_string(gid));
    field("HtmGid", law);
    field("Tiao", tiao);
    field("Km", "1");
    field("HtmName", title);
    field("HtmFdate", Day(day));
    field("SubKm", std::to_string(subkm));
    for (const auto& [column, value] : counts) field(column, value);
    // The separator is switched for this one record and set back right after it, because the
    // tests' direct Append calls separate their fields with line feeds.
    engine_.SetRecordFormat(ext().m_engine.m_hConnection, '\0', "");
    Append("alf", record);
    engine_.SetRecordFormat(ext().m_engine.m_hConnection, '\n', "");
  }
  const frame::EngineConnection& connection() { return ext().m_engine; }

  // The second value of each line of `script` that starts with `prefix` (the Gid of a
  // same-class line, the HtmGid of a citation line), in order.
  static std::vector<std::string> Listed(const std::string& script, std::string_view prefix) {
    std::vector<std::string> values;
    for (std::size_t at = script.find(prefix); at != std::string::npos; at = script.find(prefix, at + 1)) {
      std::size_t first = script.find(", ", script.find("new Array(", at)) + 2;
      values.push_back(script.substr(first, script.find(',', first) - first));
    }
    return values;
  }
};

// A record is listed if its Gid is above 100 and its classes include #0102#. That drops 50 for its
// Gid and 200 for its class, leaving 101 to 125: 25 in totalrec, of which ten are written.
TEST_F(RecordListsTest, SameClassListsTenOfTheFollowingRecordsOfTheClass) {
  Record("chl", 100, "本法", "#0102#", 1);
  Record("chl", 50, "更早的同类", "#0102#", 30);  // Gid below the shown one
  Record("chl", 200, "别类", "#0305#", 29);
  // These carry two classes, so the shown record's class has to match as one of several, not as
  // the whole field. Dates rise with the Gid, which puts 125 first.
  for (int i = 1; i <= 25; ++i) Record("chl", 100 + i, "同类" + std::to_string(i), "#0102#0103#", i);

  ListLines list = SameClassList(connection(), "chl", 100);
  EXPECT_EQ(list.listed, 10);
  const std::string head = std::string(kSameClassHead) +
                           "m_TongLeiInfoList[0] = {name: \"chl\", totalrec: 25, totalkey: 25, pagesize: 0, pageno: 0, "
                           "reccount: 10};\r\n"
                           "m_TongLeiFldList[0] = new Array(\"id\", \"gid\", \"name\",\"lib\");\r\n"
                           "m_TongLeiRecList[0] = new Array(10);\r\n"
                           "m_TongLeiRecList[0][0] = new Array(0, 125, \"同类25\", \"chl\");\r\n"
                           "m_TongLeiRecList[0][1] = new Array(1, 124, \"同类24\", \"chl\");\r\n";
  EXPECT_EQ(list.script.substr(0, head.size()), head);
  // Newest first, the library's default order.
  EXPECT_EQ(Listed(list.script, "m_TongLeiRecList[0]["),
            (std::vector<std::string>{"125", "124", "123", "122", "121", "120", "119", "118", "117", "116"}));
  EXPECT_TRUE(list.script.ends_with("m_TongLeiRecList[0][9] = new Array(9, 116, \"同类16\", \"chl\");\r\n"));
  EXPECT_EQ(engine_.open_results(), 0u);
}

// The Gid's prefix points to fnl, but the class must come from fnln, the library asked for. Read
// from fnl it would be #B02#, and the list would show 别类案例 instead of 同类案例.
TEST_F(RecordListsTest, SameClassOfACaseLibraryWithoutPrefixReadsTheClassWhereItLists) {
  // The same Gid in fnl, whose prefix it carries, with another class.
  Record("fnl", kCase, "裁判文书", "#B02#", 1);
  Record("fnl", kCase + 1, "裁判文书之后", "#B02#", 2);
  Record("fnln", kCase, "本案", "#A01#", 1);
  Record("fnln", kCase + 1, "别类案例", "#B02#", 2);
  Record("fnln", kCase + 2, "同类案例", "#A01#C03#", 3);

  ListLines list = SameClassList(connection(), "fnln", kCase);
  EXPECT_EQ(list.listed, 1);
  EXPECT_EQ(Listed(list.script, "m_TongLeiRecList[0]["), std::vector<std::string>{std::to_string(kCase + 2)});
  EXPECT_NE(list.script.find("\"同类案例\", \"fnln\");\r\n"), std::string::npos) << list.script;
  EXPECT_EQ(engine_.open_results(), 0u);
}

// These records have no class column, so the greater Gid alone decides: from 0x08000001 both later
// ones are listed.
TEST_F(RecordListsTest, SameClassWithoutClassFieldListsByGidAlone) {
  for (int gid : {0x08000001, 0x08000002, 0x08000003}) {
    Append("eng", "唯一标志=" + std::to_string(gid) + "\n法规标题=Law " + std::to_string(gid));
  }
  ListLines list = SameClassList(connection(), "eng", 0x08000001);
  EXPECT_EQ(list.listed, 2);
  std::vector<std::string> gids = Listed(list.script, "m_TongLeiRecList[0][");
  // The eng records have no date to order them by, so the Gids are sorted before comparing and the
  // test does not depend on their order.
  std::sort(gids.begin(), gids.end());
  EXPECT_EQ(gids, (std::vector<std::string>{std::to_string(0x08000002), std::to_string(0x08000003)}));

  // alf orders by its own Gid column.
  Citation(7, "5", "1", "甲法", 1, 1);
  Citation(9, "5", "2", "甲法", 1, 1);
  EXPECT_EQ(Listed(SameClassList(connection(), "alf", 7).script, "m_TongLeiRecList[0]["),
            std::vector<std::string>{"9"});
  EXPECT_EQ(engine_.open_results(), 0u);
}

// An empty result is not a failure: the info, field and length lines are still written, with
// zeros, and the opened set has to be closed just the same.
TEST_F(RecordListsTest, SameClassWithNothingFollowingStillReleasesItsSet) {
  Record("chl", 100, "本法", "#0102#", 1);
  ListLines list = SameClassList(connection(), "chl", 100);
  EXPECT_EQ(list.listed, 0);
  EXPECT_TRUE(list.script.ends_with(
      "reccount: 0};\r\nm_TongLeiFldList[0] = new Array(\"id\", \"gid\", \"name\",\"lib\");\r\n"
      "m_TongLeiRecList[0] = new Array(0);\r\n"))
      << list.script;
  EXPECT_EQ(engine_.open_results(), 0u);
}

// Here the class column exists but is empty. Falling back to the Gid alone, as for eng, would list
// the three later records, so the list search must not run at all.
TEST_F(RecordListsTest, RecordWithoutAClassHasNoSameClassDocuments) {
  Record("chl", 100, "无类别的解释", "", 1);
  for (int i = 1; i <= 3; ++i) Record("chl", 100 + i, "有类别" + std::to_string(i), "#0102#", i);
  // Taken after the records are appended, so the difference checked below counts just the searches
  // of this one call.
  const int searches = engine_.searches();
  ListLines list = SameClassList(connection(), "chl", 100);
  EXPECT_EQ(list.listed, 0);
  EXPECT_EQ(list.script, std::string(kSameClassHead) +
                             "m_TongLeiInfoList[0] = {name: \"chl\", totalrec: 0, totalkey: 0, pagesize: 0, pageno: 0, "
                             "reccount: 0};\r\n"
                             "m_TongLeiFldList[0] = new Array(\"id\", \"gid\", \"name\",\"lib\");\r\n"
                             "m_TongLeiRecList[0] = new Array(0);\r\n");
  EXPECT_EQ(engine_.searches(), searches + 1);  // the class read only; no list search
  EXPECT_EQ(engine_.open_results(), 0u);
}

// The order is SubKm ascending, then date with the newest first, then article by number. So 丙法
// with SubKm 0 leads, 乙法 of 5 January follows, and article 2 of 甲法 comes before article 12, which
// a text comparison would reverse.
TEST_F(RecordListsTest, CitationListWritesEachCitedArticleInItsOrder) {
  // The quote and the backslash in the title must come out escaped to keep the script's string
  // intact. The three counts land in their own columns, cas, chl1 and siy; counts a record lacks
  // are written as empty strings.
  Citation(100, "5", "12", "甲\"法\\", 1, 1, {{"Cas", "3"}, {"Chl1", "2"}, {"Siy", "1"}});
  Citation(100, "16777221", "7", "乙\r\n法", 1, 5);  // lar (prefix 0x01), newer: before the first
  // 4294967296 is 2 to the power 32, so its low 32 bits are 0; the line shows Gid 0 and, with no
  // prefix, library chl.
  Citation(100, "4294967296", "3", "丙法", 0, 1);    // lower sort key: first; beyond 32 bits
  Citation(100, "5", "2", "甲法", 1, 1);             // same key and date: by article
  Citation(101, "5", "1", "他法", 0, 1);             // another citing record

  ListLines list = CitationList(connection(), "chl", 100);
  EXPECT_EQ(list.listed, 4);
  // The texts are compared whole, down to the length line, which ends without a semicolon here
  // although the same-class one has it.
  const std::string expected =
      std::string(kCitationHead) +
      "m_YinYongInfoListExc[0] = {name: \"chl\", totalrec: 4, totalkey: 0, pagesize: 0, pageno: 0, reccount: 4};\r\n" +
      std::string(kCitationFields) +
      "m_YinYongRecListExc[0] = new Array(4)\r\n"
      "m_YinYongRecListExc[0][0] = new Array(0, 0, \"3\", \"chl\", \"丙法\", \"2001.01.01\", \"0\", \"\", \"\", \"\", "
      "\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\");\r\n"
      "m_YinYongRecListExc[0][1] = new Array(1, 16777221, \"7\", \"lar\", \"乙法\", \"2001.01.05\", \"1\", \"\", \"\", "
      "\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\");\r\n"
      "m_YinYongRecListExc[0][2] = new Array(2, 5, \"2\", \"chl\", \"甲法\", \"2001.01.01\", \"1\", \"\", \"\", \"\", "
      "\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\");\r\n"
      "m_YinYongRecListExc[0][3] = new Array(3, 5, \"12\", \"chl\", \"甲\\\"法\\\\\", \"2001.01.01\", \"1\", \"3\", "
      "\"\", \"\", \"\", \"\", \"\", \"1\", \"2\", \"\", \"\", \"\", \"\");\r\n";
  EXPECT_EQ(list.script, expected);
  EXPECT_EQ(engine_.open_results(), 0u);
}

// All 25 share law, sort key and date, so the article number alone orders them and the tenth line
// shows article 10. totalrec keeps the full 25 while reccount and the array length stop at ten.
TEST_F(RecordListsTest, CitationListShowsTenOfTwentyFive) {
  for (int tiao = 1; tiao <= 25; ++tiao) Citation(100, "5", std::to_string(tiao), "甲法", 1, 1);
  ListLines list = CitationList(connection(), "chl", 100);
  EXPECT_EQ(list.listed, 10);
  EXPECT_NE(list.script.find("totalrec: 25, totalkey: 0, pagesize: 0, pageno: 0, reccount: 10};\r\n"),
            std::string::npos);
  EXPECT_NE(list.script.find("m_YinYongRecListExc[0] = new Array(10)\r\n"), std::string::npos);
  EXPECT_NE(list.script.find("m_YinYongRecListExc[0][9] = new Array(9, 5, \"10\", "), std::string::npos);
  EXPECT_EQ(list.script.find("m_YinYongRecListExc[0][10]"), std::string::npos);

  // A record that cites nothing gets the normal lines with length 0, not the failure lines.
  ListLines none = CitationList(connection(), "chl", 999);
  EXPECT_EQ(none.listed, 0);
  EXPECT_TRUE(none.script.ends_with("m_YinYongRecListExc[0] = new Array(0)\r\n")) << none.script;
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(RecordListsTest, FailedSearchesGiveNoSameClassAndTheCitationFailureLines) {
  Record("chl", 100, "本法", "#0102#", 1);
  Record("chl", 101, "同类", "#0102#", 2);
  // The class value's read is search 1, the list's search 2, the citation search 3.
  engine_.fail_search = 2;
  EXPECT_EQ(SameClassList(connection(), "chl", 100).script, "");
  // Counts on from the searches already made, so the failure hits the next one, which is the
  // citation search.
  engine_.fail_search = engine_.searches() + 1;
  EXPECT_EQ(CitationList(connection(), "chl", 100).script, kCitationFailure);
  EXPECT_EQ(CitationList(connection(), "chl", 100).listed, 0);
  EXPECT_EQ(engine_.open_results(), 0u);
}

// The joined script has the same-class lines first and the citation lines after them. An empty
// library name gives the same lists for Gid 100 as chl does.
TEST_F(RecordListsTest, RecordListsJoinBothListsAndSkipTheSameClassOfItems) {
  Record("chl", 100, "本法", "#0102#", 1);
  Record("chl", 101, "同类", "#0102#", 2);
  Citation(100, "5", "1", "甲法", 1, 1);
  const std::string lists = RecordLists(connection(), "", 100);
  EXPECT_EQ(lists, SameClassList(connection(), "chl", 100).script + CitationList(connection(), "chl", 100).script);
  EXPECT_TRUE(lists.starts_with(kSameClassHead));

  Append("syitem", "唯一标志=838860801\nTGid=77\nItemNum=12\nCTitle=第一章\nName=第十二条");
  Append("syitem", "唯一标志=838860802\nTGid=77\nItemNum=13\nCTitle=第一章\nName=第十三条");
  // The second item has a greater Gid and could be listed as a follower, so the missing m_TongLei
  // lines show that the same-class list was left out, not merely empty.
  const std::string items = RecordLists(connection(), "syitem", 838860801);
  EXPECT_TRUE(items.starts_with(kCitationHead)) << items;
  EXPECT_EQ(items.find("m_TongLei"), std::string::npos);
  EXPECT_EQ(engine_.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::record
