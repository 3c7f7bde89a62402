// ShowLinkNames over the real engine: the category counts and the library block of a
// small link table, values paired with their own records, bad input answered as a
// failed link search, nothing unquoted from the request, the gates, and every result
// set released.
#include "links/link_names_page.h"

#include <gtest/gtest.h>

#include <string>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "record_pages/record_page_fixture.h"

namespace lawsearch::links {
namespace {

// One cited law, Gid 5, with citing records in several libraries. The expected numbers in the
// tests are worked out from these rows, so a row added to article 3 changes most of them.
class LinkNamesPage : public record::testing::RecordPageFixture {
 protected:
  void SetUp() override {
    RecordPageFixture::SetUp();
    std::ofstream(dir_.path() + "/weblaw/ShowLinkNames.asp", std::ios::binary) << "<!scriptcontent>";
    Open({"chl", "lar", "cas", "fnl", "art", "alf"});
    // The cited law itself; its title is what the page shows as m_HtmName.
    AppendFields("chl", {{"唯一标志", "5"}, {"法规标题", "中华人民共和国合同法"}, {"发布日期", "1999.03.15"}});
    // The citing records, stored in the reverse of the order they are listed in.
    AppendFields("chl", {{"唯一标志", "12"}, {"法规标题", "条例十二"}, {"发布日期", "2001.01.12"}});
    AppendFields("chl", {{"唯一标志", "11"}, {"法规标题", "规章十一"}, {"发布日期", "2001.01.11"}});
    AppendFields("chl", {{"唯一标志", "10"}, {"法规标题", "法律十"}, {"发布日期", "2001.01.10"}});
    // Two codes in the category field, for the test that a list field gives just the first one.
    AppendFields("cas", {{"唯一标志", "33554433"}, {"案例标题", "某某合同纠纷案"}, {"终审日期", "2010.05.01"}, {"类别", "#A01#B02#"}});
    // gid, article, Km, SubKm, XiaoLi, Ci: chl 10 (level 1) and 11 (SubKm 3), lar, cas,
    // fnl, art, another article, and a record of a library not counted.
    Link("10", "3", "1", "1", "1", "2");
    // SubKm is a set of bits: 3 puts record 11 in both the first and the second chl category.
    // XiaoLi holds a single level, 2, and is what a request with SubKm=2 selects by.
    Link("11", "3", "1", "3", "2", "1");
    Link("12", "3", "3", "2", "2", "5");
    // The library is in the top byte of the Gid: 16777217 is 0x01000001, record 1 of lar. The next
    // three are likewise the first records of cas (0x02), fnl (0x07) and art (0x14).
    Link("16777217", "3", "2", "16", "5", "1");
    Link("33554433", "3", "4", "16", "5", "4");
    Link("117440513", "3", "2", "16", "5", "1");
    Link("335544321", "3", "5", "16", "5", "7");
    Link("10", "4", "1", "1", "1", "9");
    // 0x03000001: library 3 is in none of the nine categories, so this row must not show up in any
    // count.
    Link("50331649", "3", "6", "16", "5", "1");
  }
  void Link(std::string gid, std::string tiao, std::string km, std::string subkm, std::string xiaoli, std::string ci) {
    AppendFields("alf", {{"HtmGid", "5"}, {"Gid", gid}, {"Tiao", tiao}, {"Km", km}, {"SubKm", subkm},
                         {"XiaoLi", xiaoli}, {"Ci", ci}});
  }
  // Every request made through here also checks that no result set stays open, including the
  // requests that fail.
  std::string Script(std::string_view query) {
    const record::testing::Page page = Run(&ShowLinkNames, query);
    EXPECT_EQ(engine_.open_results(), 0u) << query;
    return page.script;
  }
};

// '-' marks chl, fnl and jin active. jin has no link rows, and its distinct numbers 6, 7, 8 and 9
// show that an active entry without rows keeps what the request gave.
constexpr std::string_view kKeyList = "keylist=<lib>-chl(0,0,20,0)(name,fdate);lar;cas(1,2,3,4)(name,fdate);-fnl;art(9,9,9,9);-jin(6,7,8,9)</lib>";

TEST_F(LinkNamesPage, CategoryCounts) {
  // The first category holds records 10 and 11 with Ci 2 + 1 = 3, the second 11 and 12 with 1 + 5
  // = 6. Record 10's row for article 4, with Ci 9, must not be added.
  const std::string script = Script("GidHtm=5&HtmTiao=3&SubKm=0");
  EXPECT_TRUE(script.starts_with(
      "var m_SubKm=0;\r\n\r\nvar m_LinkLibCount=9;\r\nvar m_LinkLibInfoList=new Array(9);\r\n"
      "m_LinkLibInfoList[0]={name:\"chl\",subkm:1,totalrec:2,totalkey:3}\r\n"
      "m_LinkLibInfoList[1]={name:\"chl\",subkm:2,totalrec:2,totalkey:6}\r\n"
      "m_LinkLibInfoList[2]={name:\"chl\",subkm:3,totalrec:0,totalkey:0}\r\n"
      "m_LinkLibInfoList[3]={name:\"chl\",subkm:4,totalrec:0,totalkey:0}\r\n"
      "m_LinkLibInfoList[4]={name:\"chl\",subkm:5,totalrec:0,totalkey:0}\r\n"
      "m_LinkLibInfoList[5]={name:\"lar\",subkm:0,totalrec:1,totalkey:1}\r\n"
      "m_LinkLibInfoList[6]={name:\"cas\",subkm:0,totalrec:1,totalkey:4}\r\n"
      "m_LinkLibInfoList[7]={name:\"fnl\",subkm:0,totalrec:1,totalkey:1}\r\n"
      "m_LinkLibInfoList[8]={name:\"art\",subkm:0,totalrec:1,totalkey:7}\r\n\r\n\r\nvar m_ShowLibList"))
      << script;
  EXPECT_TRUE(Has(script, "var m_SelectId = \"0\";\nvar m_HtmName = \"中华人民共和国合同法\";\nvar m_HtmGid = 5;\n"
                          "var m_HtmTiao = 3;\nvar m_AllLinkAvailable = true;\nvar m_SearchInput = \"\";\n"
                          "var m_KeyList = \"\";\nvar m_RlinkEnable = true;\n"))
      << script;
  EXPECT_FALSE(Has(script, "m_LibCount")) << "no keylist segment: no library block";
  // No row cites article 8, so the list is empty and not nine zeros.
  EXPECT_TRUE(Script("GidHtm=5&HtmTiao=8").starts_with("var m_SubKm=0;\r\n\r\nvar m_LinkLibCount=0;\r\n\r\n\r\n"));
  EXPECT_TRUE(Has(Script("GidHtm=5&HtmTiao=3&alllinkavailable=no"), "m_AllLinkAvailable = false;"));
  // A Gid too large for 32 bits is held at the largest value, and a negative article number is
  // echoed as it is.
  EXPECT_TRUE(Has(Script("GidHtm=99999999999&HtmTiao=-3"), "var m_HtmGid = 2147483647;\nvar m_HtmTiao = -3;\n"));
}

TEST_F(LinkNamesPage, LibraryBlockWithTheListedPage) {
  // No library is chosen, so the first one with records, chl, is listed; only it gets field and
  // record arrays.
  const std::string script = Script(std::string("GidHtm=5&HtmTiao=3&SubKm=0&") + std::string(kKeyList));
  const std::size_t block = script.find("var m_TimeElapsed");
  ASSERT_NE(block, std::string::npos) << script;
  // totalkey is 3 here, the number of rows, while the last value of each record is its Ci. The
  // records come in Gid order although they were stored as 12, 11, 10, so values paired by
  // position would show the wrong titles. cas and art get their totals from the rows but keep the
  // page size and number from the keylist.
  EXPECT_EQ(script.substr(block),
            "var m_TimeElapsed = \"\";\nvar m_LibCount = 6;\nvar m_LibInfoList = new Array(6);\n"
            "var m_LibFldList = new Array(6);\nvar m_LibRecList = new Array(6);\nvar m_CurLib = \"chl\";\n"
            "m_LibInfoList[0] = {name: \"chl\", totalrec: 3, totalkey: 3, pagesize: 20, pageno: 0, reccount: 3};\n"
            "m_LibFldList[0] = new Array(\"id\", \"gid\", \"name\", \"fdate\");\n"
            "m_LibRecList[0] = new Array(3);\n"
            "m_LibRecList[0][0] = new Array(0, 10, \"法律十\", \"2001.01.10\",2);\n"
            "m_LibRecList[0][1] = new Array(1, 11, \"规章十一\", \"2001.01.11\",1);\n"
            "m_LibRecList[0][2] = new Array(2, 12, \"条例十二\", \"2001.01.12\",5);\n"
            "m_LibInfoList[1] = {name: \"lar\", totalrec: 1, totalkey: 1, pagesize: 20, pageno: 0, reccount: 0};\n"
            "m_LibInfoList[2] = {name: \"cas\", totalrec: 1, totalkey: 1, pagesize: 3, pageno: 4, reccount: 0};\n"
            "m_LibInfoList[3] = {name: \"fnl\", totalrec: 1, totalkey: 1, pagesize: 20, pageno: 0, reccount: 0};\n"
            "m_LibInfoList[4] = {name: \"art\", totalrec: 1, totalkey: 1, pagesize: 9, pageno: 9, reccount: 0};\n"
            "m_LibInfoList[5] = {name: \"jin\", totalrec: 6, totalkey: 7, pagesize: 8, pageno: 9, reccount: 0};\n");
}

TEST_F(LinkNamesPage, ChosenLibraryAndCategory) {
  // For the chosen library the paging comes from the request, here the defaults 20 and 0, and
  // replaces the 3 and 4 of its keylist entry. The other libraries keep their totals but have a
  // reccount of 0.
  std::string script = Script(std::string("GidHtm=5&HtmTiao=3&SubKm=0&showrlink=yes&Db=cas&") + std::string(kKeyList));
  EXPECT_TRUE(Has(script, "var m_CurLib = \"cas\";\nm_LibInfoList[2] = {name: \"cas\", totalrec: 1, totalkey: 1, "
                          "pagesize: 20, pageno: 0, reccount: 1};\n"))
      << script;
  EXPECT_TRUE(Has(script, "m_LibRecList[2][0] = new Array(0, 33554433, \"某某合同纠纷案\", \"2010.05.01\",4);\n")) << script;
  EXPECT_TRUE(Has(script, "{name: \"chl\", totalrec: 3, totalkey: 3, pagesize: 20, pageno: 0, reccount: 0}")) << script;

  // SubKm 2: the laws whose level is 2 (XiaoLi), and the page's own value echoed.
  script = Script(std::string("GidHtm=5&HtmTiao=3&SubKm=2&showrlink=yes&Db=chl&") + std::string(kKeyList));
  EXPECT_TRUE(script.starts_with("var m_SubKm=2;\r\n")) << script;
  // Records 11 and 12 have XiaoLi 2; record 10 has 1 and drops out.
  EXPECT_TRUE(Has(script, "{name: \"chl\", totalrec: 2, totalkey: 2, pagesize: 20, pageno: 0, reccount: 2}")) << script;
  EXPECT_TRUE(Has(script, "m_LibRecList[0][0] = new Array(0, 11, \"规章十一\"")) << script;
}

TEST_F(LinkNamesPage, BadInputIsAFailedLinkSearch) {
  struct Case {
    std::string query;
    std::string expect;
  };
  // The start of the error block, up to where the reason follows.
  const std::string failed = "var m_LibCount = 0;\r\nm_ErrorInfo=\"查询失败.原因:";
  const std::string kl = std::string("&") + std::string(kKeyList);
  for (const Case& c : std::vector<Case>{
           {"GidHtm=5&HtmTiao=abc" + kl, failed},
           {"GidHtm=5&HtmTiao=3)%20or%20(1" + kl, failed},
           {"GidHtm=5%20or%20HtmGid=6&HtmTiao=3" + kl, failed},
           {"HtmTiao=3" + kl, failed},
           {"GidHtm=1660944385&HtmTiao=3" + kl, "m_LinkLibCount=0;"},  // a library no catalogue has
       }) {
    // Taken before each request, so that the comparison covers this case alone. An unchanged
    // number means that neither the counts nor the link search reached the engine with the bad
    // value.
    const int link_searches = engine_.searches_of("alf");
    const std::string script = Script(c.query);
    EXPECT_TRUE(Has(script, c.expect)) << c.query << "\n" << script;
    if (c.expect == failed) EXPECT_EQ(engine_.searches_of("alf"), link_searches) << "never searched: " << c.query;
    EXPECT_FALSE(Has(script, "m_LibRecList[")) << c.query;
  }
  // Anything but digits in SubKm counts as none, and is never written.
  const std::string script = Script("GidHtm=5&HtmTiao=3&SubKm=1;alert(1)" + kl);
  EXPECT_TRUE(script.starts_with("var m_SubKm=0;\r\n")) << script;
  EXPECT_TRUE(Has(script, "{name: \"chl\", totalrec: 3,")) << "searched as empty: XiaoLi=%%";
  // Echoed values stay inside their strings.
  const std::string echoed = Script("GidHtm=5&HtmTiao=3&searchinput=%22%3C/script%3E&keylist=%22;%3C/script%3E");
  EXPECT_TRUE(Has(echoed, "var m_SearchInput = \"\\\"<\\/script>\";\nvar m_KeyList = \"\\\";<\\/script>\";\n")) << echoed;
}

TEST_F(LinkNamesPage, KeyListsMalformedEmptyAndLong) {
  std::string many = "GidHtm=5&HtmTiao=3&keylist=<lib>";
  // The one library with records stands at position 700, so the arrays must be indexed by the
  // entry's place in the keylist and not by the number of libraries that have records.
  for (int i = 0; i < 1000; ++i) many += (i == 700 ? "chl(0,0,20,0)(name)" : "x" + std::to_string(i)) + ";";
  many += "</lib>";
  std::string script = Script(many);
  EXPECT_TRUE(Has(script, "var m_LibCount = 1000;\n")) << script.substr(0, 400);
  EXPECT_TRUE(Has(script, "m_LibRecList[700] = new Array(3);\n"));
  // All of these give no entries. The library block is then left out, but the rest of the page is
  // still written.
  for (const char* keylist : {"", "<lib></lib>", "</lib>chl<lib>", "<lib>chl(1,2", "<lib>;;</lib>"}) {
    script = Script(std::string("GidHtm=5&HtmTiao=3&keylist=") + keylist);
    EXPECT_FALSE(Has(script, "m_LibCount")) << keylist;
    EXPECT_TRUE(Has(script, "var m_RlinkEnable = true;\n")) << keylist;
  }
  // An unclosed parenthesis still leaves a usable entry, and its total comes from the rows rather
  // than from the 1 in the text.
  script = Script("GidHtm=5&HtmTiao=3&keylist=<lib>chl(1,2</lib>");
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name: \"chl\", totalrec: 3,")) << script;
}

TEST_F(LinkNamesPage, FailuresReleaseTheirResults) {
  // fail_search is the running number of the search that fails. A request here searches first for
  // the counts, then for the links, then for the fields, so a search added before these would
  // shift both offsets in this test.
  engine_.fail_search = engine_.searches() + 2;  // the link search, after the counts
  const std::string script = Script(std::string("GidHtm=5&HtmTiao=3&") + std::string(kKeyList));
  EXPECT_TRUE(Has(script, "var m_CurLib = \"chl\";\r\nvar m_LibCount = 0;\r\n"
                          "m_ErrorInfo=\"查询失败.原因:scripted failure系统将退出\";\r\n"))
      << script;
  EXPECT_FALSE(Has(script, "m_ShowLibList")) << "the error stands in for the rest";
  // Counted from the current total again, since the first request has moved it.
  engine_.fail_search = engine_.searches() + 3;  // the field search of the listed library
  const std::string empty = Script(std::string("GidHtm=5&HtmTiao=3&") + std::string(kKeyList));
  // The Gid and the Ci come from the link rows, so they survive the failed field search; the title
  // and the date are left empty.
  EXPECT_TRUE(Has(empty, "m_LibRecList[0][0] = new Array(0, 10, \"\", \"\",2);\n")) << empty;
}

TEST_F(LinkNamesPage, ListFieldsGiveTheirFirstCode) {
  // Field names match without case (NAME), and an unknown one gives an empty string instead of
  // being dropped, which keeps the later values in their columns.
  const std::string script = Script(
      "GidHtm=5&HtmTiao=3&showrlink=yes&Db=cas&keylist=<lib>cas(0,0,20,0)(sort_id,NAME,nosuch)</lib>");
  EXPECT_TRUE(Has(script, "m_LibRecList[0][0] = new Array(0, 33554433, \"A01\", \"某某合同纠纷案\", \"\",4);\n")) << script;
}

TEST_F(LinkNamesPage, LongValuesEndInWholeCharacters) {
  // The first Chinese character starts at byte 1022 and does not fit whole. It must go entirely,
  // because half a character would garble the quote after it.
  std::string title(1022, 'a');
  title += "条例";
  AppendFields("chl", {{"唯一标志", "13"}, {"法规标题", title}});
  // Article 6 is cited by this record only, so the totals of article 3 stay as they are.
  Link("13", "6", "1", "1", "1", "1");
  const std::string script = Script("GidHtm=5&HtmTiao=6&keylist=<lib>chl(0,0,20,0)(name)</lib>");
  EXPECT_TRUE(Has(script, "new Array(0, 13, \"" + std::string(1022, 'a') + "\",1);\n")) << script.size();
}

TEST_F(LinkNamesPage, GatesRunFirst) {
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  const int searches = engine_.searches();
  std::string page = Answer(&ShowLinkNames, "GidHtm=5&HtmTiao=3", "192.168.1.5");
  EXPECT_TRUE(page.starts_with("您的IP(192.168.1.5)")) << page;
  // The address stays a refused one, so both gates would answer now and the text shows which comes
  // first.
  ext().m_strStartupError = "引擎无法连接";
  page = Answer(&ShowLinkNames, "GidHtm=5&HtmTiao=3", "192.168.1.5");
  EXPECT_TRUE(Has(page, "引擎无法连接")) << page;
  EXPECT_FALSE(Has(page, "您的IP")) << "the start-up gate answers first";
  // Neither of the two refused requests reached the engine.
  EXPECT_EQ(engine_.searches(), searches);
}

}  // namespace
}  // namespace lawsearch::links
