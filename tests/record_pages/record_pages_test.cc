// ShowRecordText and ShowListText over the real engine: the script lines and their
// order, the anchor rules, the echoed page size, the special records and libraries, line
// breaks, parameters by whole name, bad input and the gates that run first.
#include "record/pages/record_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "engine/engine_admin.h"
#include "engine/schema.h"
#include "record_pages/record_page_fixture.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kHkdGid = "922746881";    // 0x37000001
constexpr std::string_view kCompGid = "1342177284";  // 0x50000004
constexpr std::string_view kEngGid = "134217729";    // 0x08000001

class RecordPages : public testing::RecordPageFixture {
 protected:
  void OpenWithRecords() {
    // A browsing list table: its entries name a document by Gid and library.
    engine::Schema schema;
    std::string error;
    ASSERT_TRUE(engine::ParseSchema("Gid:number\nLib:char\nID:char", &schema, &error)) << error;
    ASSERT_TRUE(engine::CreateTable(dir_.path(), "blist", schema, &error)) << error;
    Open({"chl", "eng", "hkd", "comp", "fnln", "syitem"});
    AppendFields("chl", {{"唯一标志", "1"},
                         {"法规标题", "合同法"},
                         {"全文", "第一条 合同当事人\n第二条 见<a href=javascript:SLC(1,2)>第二条</a>合同\n"}});
    AppendFields("chl", {{"唯一标志", "2"}, {"法规标题", "乙"}, {"全文", "<br>甲行\n乙行\n"}});
    AppendFields("chl", {{"唯一标志", "3"}, {"法规标题", "丙"}, {"全文", "甲行\n乙<br>行\n"}});
    AppendFields("chl", {{"唯一标志", "4"}, {"法规标题", "丁"}, {"全文", "甲" + std::string(72, ' ') + "\n乙\n丙"}});
    AppendFields("chl", {{"唯一标志", "5"}, {"法规标题", "戊"}, {"全文", "危险</script><script>alert(1)</script><!--"}});
    AppendFields("chl", {{"唯一标志", "17010"}, {"法规标题", "己"}, {"全文", "原来的正文"}});
    AppendFields("eng", {{"唯一标志", std::string(kEngGid)}, {"中文标志", "1"}, {"全文", "Contract Law"}});
    AppendFields("hkd", {{"唯一标志", std::string(kHkdGid)}, {"法规标题", "香港条例"}, {"全文", "中文本"},
                         {"英文全文", "English text"}});
    AppendFields("comp", {{"唯一标志", "1342177283"}, {"法规标题", "替代"}, {"全文", "替代正文"},
                          {"ScriptContent", "<i>替代脚本</i>"}});
    AppendFields("comp", {{"唯一标志", std::string(kCompGid)}, {"法规标题", "编著"}, {"全文", "编著正文"},
                          {"ScriptContent", "<i>编著脚本</i>"}});
    AppendFields("fnln", {{"唯一标志", "7"}, {"案例标题", "案"},
                          {"全文", "<br><p align=''center''><font class=''MTitle''>判决书</font></p>"}});
    AppendFields("syitem", {{"唯一标志", "838860801"}, {"全文", "<br>释义"}});  // 0x32000001
    AppendFields("blist", {{"Gid", "1"}, {"Lib", "chl"}, {"ID", "L-0"}});
    AppendFields("blist", {{"Gid", "7"}, {"Lib", "fnln"}, {"ID", "L-1"}});
  }
  engine::Handle BrowsingList() { return Set("blist", "ID=%L%"); }
  engine::Handle Set(std::string_view table, std::string_view expression) {
    engine::ResultInfo info;
    const engine::Handle set = engine_.Search(ext().m_engine.m_hConnection, &info, table, expression, "");
    EXPECT_GT(set, 0) << expression;
    return set;
  }
};

// The lines after the library list, in the order the page script reads them.
TEST_F(RecordPages, ScriptLinesInTheirOrder) {
  OpenWithRecords();
  const engine::Handle set = Set("chl", "全文=合同");
  const std::string s = std::to_string(set);
  const std::string query = "Db=chl&Gid=1&Id=0&PreSelectId=" + s + "&Page=2&PageSize=30&ShowLink=yes&HtmTiao=5";
  testing::Page record = Run(ShowRecordText, query);
  const std::string tail = "var m_EGid=134217729;\r\nvar m_ShowLink=true;\r\nvar m_Gid=\"1\";\r\nvar m_Id=\"0\";\r\n"
                           "var m_Tiao=\"5\";\r\nm_CurLib=\"chl\";\r\nvar m_CurPage=2;\r\nvar m_CurPageSize=30;\r\n"
                           "var m_SelectId=" + s + ";\r\nvar m_AllRecNum=1;\r\n";
  EXPECT_TRUE(Has(record.script, tail)) << record.script;
  EXPECT_TRUE(record.script.ends_with("var m_HtmAnchor=\"m_font_0\";\r\n")) << record.script;
  EXPECT_TRUE(Has(record.record, "<a name=m_font_0></a><a href=#m_font_1>")) << record.record;
  EXPECT_FALSE(Has(record.script, "m_OrderById"));

  const std::string list_query = "Db=lar&Gid=1&Id=1&PreSelectId=" + std::to_string(BrowsingList()) + "&Page=3&PageSize=30";
  testing::Page list = Run(ShowListText, list_query);
  const std::string list_tail = "var m_EGid=134217729;\r\nvar m_ShowLink=false;\r\nvar m_Gid=\"1\";\r\n"
                                "var m_Lib=\"chl\";\r\nvar m_Id=\"1\";\r\nvar m_Tiao=\"\";\r\nm_CurLib=\"lar\";\r\n"
                                "m_ListID=\"L-1\";\r\nvar m_CurPage=3;\r\nvar m_CurPageSize=30;\r\n";
  EXPECT_TRUE(Has(list.script, list_tail)) << list.script;
  // Unmarked: the text is read by its Gid.
  EXPECT_FALSE(Has(list.record, "m_font_0")) << list.record;
  EXPECT_EQ(engine_.open_results(), 2u);  // the two sets the test opened, nothing else
}

TEST_F(RecordPages, EchoedPageSize) {
  OpenWithRecords();
  struct Case {
    testing::Handler handler;
    std::string page_size;
    std::string line;
  };
  const std::vector<Case> cases = {
      {ShowRecordText, "5", "var m_CurPageSize=20;"}, {ShowListText, "5", "var m_CurPageSize=5;"},
      {ShowRecordText, "", "var m_CurPageSize=20;"},  {ShowListText, "", "var m_CurPageSize=0;"},
      {ShowRecordText, "25", "var m_CurPageSize=25;"}, {ShowListText, "25", "var m_CurPageSize=25;"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Has(Run(c.handler, "Db=chl&Lib=chl&Gid=1&PageSize=" + c.page_size).script, c.line + "\r\n"))
        << c.page_size;
  }
}

// The anchor of a followed citation: inserted before the first link to that article;
// m_HtmAnchor names it unless the citation points at the document itself.
TEST_F(RecordPages, CitationAnchor) {
  OpenWithRecords();
  struct Case {
    std::string params;
    std::string html_anchor;  // m_HtmAnchor's value
    bool inserted;
  };
  const std::vector<Case> cases = {
      {"", "m_font_0", false},
      {"&GidHtm=1&HtmTiao=2", "", true},        // the document's own article
      {"&GidHtm=01&HtmTiao=2", "htm_1_2", false},  // another text: no such link
      {"&GidHtm=9&HtmTiao=3", "htm_9_3", false},
      {"&GidHtm=abc&HtmTiao=x5", "htm_0_0", false},
      {"&GidHtm= -12z&HtmTiao=+7", "htm_-12_7", false},
  };
  for (const Case& c : cases) {
    for (testing::Handler handler : {ShowRecordText, ShowListText}) {
      testing::Page page = Run(handler, "Db=chl&Lib=chl&Gid=1" + c.params);
      EXPECT_TRUE(Has(page.script, "var m_HtmAnchor=\"" + c.html_anchor + "\";\r\n")) << c.params << page.script;
      EXPECT_EQ(Has(page.record, "<a name=htm_1_2></a><a href=javascript:SLC(1,2)>"), c.inserted)
          << c.params << page.record;
    }
  }
}

TEST_F(RecordPages, LineBreaksOnlyForPlainTexts) {
  OpenWithRecords();
  struct Case {
    std::string gid;
    std::string text;  // the record part after the field table
  };
  const std::vector<Case> cases = {
      {"2", "<br>甲行<br>\n乙行<br>\n"},  // its only <br> is at byte 0
      {"3", "甲行\n乙<br>行\n"},
      {"4", "甲乙<br>\n丙"},  // the padding of a line is dropped with its line feed
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(ShowRecordText, "Db=chl&Gid=" + c.gid).record.ends_with(c.text)) << c.gid;
  }
}

TEST_F(RecordPages, SpecialRecordsAndLibraries) {
  OpenWithRecords();
  EXPECT_TRUE(Run(ShowRecordText, "Gid=17010").record.ends_with("替代正文<i>替代脚本</i>"));
  EXPECT_TRUE(Run(ShowListText, "Gid=17010").record.ends_with("替代正文<i>替代脚本</i>"));
  EXPECT_TRUE(Run(ShowRecordText, "Db=hkd&Gid=" + std::string(kHkdGid)).record.ends_with("中文本<hr size=1>English text"));
  EXPECT_TRUE(Run(ShowRecordText, "Db=comp&Gid=" + std::string(kCompGid)).record.ends_with("编著正文<i>编著脚本</i>"));
  // ShowListText: hkd follows Db, comp follows Lib.
  EXPECT_TRUE(Run(ShowListText, "Db=hkd&Lib=chl&Gid=1").record.ends_with("合同<br>\n<hr size=1>"));
  EXPECT_TRUE(Run(ShowListText, "Db=chl&Lib=comp&Gid=" + std::string(kCompGid)).record.ends_with("编著脚本</i>"));

  const std::string judgment = Run(ShowRecordText, "Db=fnln&Gid=7").record;
  EXPECT_TRUE(Has(judgment, "<TR class=\"left-beijing\"><td width=\"50%\" colspan=\"2\" >【全文】</td></TR><br>"
                            "<p align='center'><font class='MTitle'>判决书"))
      << judgment;
  EXPECT_TRUE(Run(ShowRecordText, "Db=syitem&Gid=838860801").record.ends_with("【释义内容】<br><br>释义"));
  // Only chl has English versions.
  EXPECT_TRUE(Has(Run(ShowRecordText, "Db=hkd&Gid=" + std::string(kHkdGid)).script, "var m_EGid=0;\r\n"));
}

// Id is not read from PreSelectId, Gid not from CGid, Db not from SubDb.
TEST_F(RecordPages, ParametersByWholeName) {
  OpenWithRecords();
  const std::string set = std::to_string(Set("chl", "全文=合同 or 全文=甲"));
  testing::Page page = Run(ShowRecordText, "SubDb=lar&CGid=2&PreSelectId=" + set + "&Gid=3&Db=chl");
  EXPECT_TRUE(Has(page.script, "var m_Id=\"0\";\r\n")) << page.script;
  EXPECT_TRUE(Has(page.script, "m_CurLib=\"chl\";\r\n"));
  EXPECT_TRUE(Has(page.script, "var m_SelectId=" + set + ";\r\n"));
  testing::Page list = Run(ShowListText, "CGid=3&Gid=2&Db=chl");
  EXPECT_TRUE(Has(list.script, "var m_Gid=\"2\";\r\n")) << list.script;
}

TEST_F(RecordPages, ResortedSetOnlyWithAnOrder) {
  OpenWithRecords();
  const std::string first = std::to_string(Set("chl", "全文=合同"));
  const std::string sorted = std::to_string(Set("chl", "全文=甲"));
  testing::Page plain = Run(ShowRecordText, "Db=chl&Gid=1&PreSelectId=" + first + "&SubSelectID=" + sorted);
  EXPECT_TRUE(Has(plain.script, "var m_Gid=\"1\";\r\n")) << plain.script;
  EXPECT_FALSE(Has(plain.script, "m_OrderById"));
  testing::Page resorted =
      Run(ShowRecordText, "Db=chl&Gid=1&PreSelectId=" + first + "&orderby=3x&SubSelectID=" + sorted);
  EXPECT_TRUE(Has(resorted.script, "var m_Gid=\"2\";\r\n")) << resorted.script;
  EXPECT_TRUE(Has(resorted.script, "var m_SelectId=" + first + ";\r\nvar m_AllRecNum=3;\r\nvar m_OrderById=3;\r\n"
                                   "var m_SubSelectId=" + sorted + ";\r\n"))
      << resorted.script;
}

TEST_F(RecordPages, BadInput) {
  OpenWithRecords();
  const std::size_t open_before = engine_.open_results();
  // A Gid that no record carries: the reader's text stands in the record's place.
  testing::Page missing = Run(ShowRecordText, "Db=chl&Gid=999");
  EXPECT_TRUE(Has(missing.record, "查询结果为空!")) << missing.whole;
  EXPECT_TRUE(Has(missing.script, "var m_AllRecNum=0;\r\n"));
  // An Id beyond the set: its first record.
  const std::string set = std::to_string(Set("chl", "全文=合同"));
  EXPECT_TRUE(Has(Run(ShowRecordText, "Db=chl&Id=50&PreSelectId=" + set).script, "var m_Gid=\"1\";\r\n"));
  // A result set that is gone: the record page shows the failure script in place of the text.
  testing::Page gone = Run(ShowRecordText, "Db=chl&Gid=1&PreSelectId=987654");
  EXPECT_TRUE(Has(gone.record, "m_ErrorInfo=\"查询失败")) << gone.record;
  EXPECT_TRUE(Has(gone.script, "var m_HtmAnchor=")) << gone.script;
  // The browsing list page answers with the error alone.
  EXPECT_TRUE(Answer(ShowListText, "Gid=1&PreSelectId=987654").starts_with("m_ErrorInfo=\""));
  const std::string list = std::to_string(BrowsingList());
  for (std::string id : {"2", "99", "4294967295"}) {
    EXPECT_EQ(Answer(ShowListText, "Id=" + id + "&PreSelectId=" + list), "m_ErrorInfo=\"要查询的记录不存在\"") << id;
  }
  // A library that is no table: the search fails and says so in the record's place.
  testing::Page no_table = Run(ShowListText, "Lib=..%2F..%2Fetc&Gid=1");
  EXPECT_TRUE(Has(no_table.record, "m_ErrorInfo=\"查询失败")) << no_table.whole;
  EXPECT_TRUE(Has(no_table.script, "var m_Lib=\"../../etc\";\r\n")) << no_table.script;
  EXPECT_EQ(engine_.open_results(), open_before + 2);  // the test's own sets only
}

// Neither a stored text nor a parameter can end the script block or move the record
// into it.
TEST_F(RecordPages, ScriptBlockStaysIntact) {
  OpenWithRecords();
  for (testing::Handler handler : {ShowRecordText, ShowListText}) {
    testing::Page page = Run(handler, "Db=chl&Lib=chl&Gid=5&HtmTiao=%3C!recordtext%3E%3C/script%3E%3C!--");
    EXPECT_TRUE(page.script.ends_with("var m_HtmAnchor=\"m_font_0\";\r\n")) << page.whole;
    EXPECT_TRUE(Has(page.script, "var m_Tiao=\"<!recordtext><\\/script><\\!--\";\r\n")) << page.script;
    EXPECT_TRUE(page.record.ends_with("危险</script><script>alert(1)</script><!--")) << page.record;
  }
}

TEST_F(RecordPages, GatesRunFirst) {
  OpenWithRecords();
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  const int searches = engine_.searches();
  for (testing::Handler handler : {ShowRecordText, ShowListText}) {
    const std::string page = Answer(handler, "Db=chl&Gid=1", "192.168.1.5");
    EXPECT_TRUE(page.starts_with("您的IP(192.168.1.5)")) << page;
    EXPECT_FALSE(Has(page, "<script>"));
  }
  EXPECT_EQ(engine_.searches(), searches);
  ext().m_strStartupError = "引擎无法连接";
  for (testing::Handler handler : {ShowRecordText, ShowListText}) {
    const std::string page = Answer(handler, "Db=chl&Gid=1", "10.0.0.5");
    EXPECT_TRUE(Has(page, "引擎无法连接")) << page;
    EXPECT_FALSE(Has(page, "m_Gid"));
  }
  EXPECT_EQ(engine_.searches(), searches);
}

}  // namespace
}  // namespace lawsearch::record
