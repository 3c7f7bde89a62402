// ShowPrintRecordText and ShowAjaxItem over the real engine: the print view's text
// (library forms, masking by the library read, the print filter file, line breaks), the
// inline item's article cut and law-level fragment with their link rewritings, bad
// input, released result sets and the client address check that runs first.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "record/pages/record_pages.h"
#include "record_pages/record_page_fixture.h"

namespace lawsearch::record {
namespace {

// Without a Db parameter the handlers take the library from the Gid, so each value has to lie in
// its library's range: a top byte of 7 leads to fnl and 0x14 to art, while small Gids such as 1
// belong to chl.
constexpr std::string_view kJudgmentGid = "117440513";  // 0x07000001, a record of fnl
constexpr std::string_view kArtGid = "335544321";       // 0x14000001, a record of art
constexpr std::string_view kEngGid = "134217729";       // 0x08000001, a record of eng
constexpr std::string_view kIdNumber = "110101199001011234";

// The numbered anchor is what an article cut starts from, so n has to match the TiaoNum a test
// asks for. The closing "<br>" also makes the whole text count as already formatted, and no line
// breaks are added to it.
std::string Article(int n, std::string_view body) {
  return "<a name='" + std::to_string(n) + "'></a>" + std::string(body) + "<br>\n";
}

// Law 1: five articles citing other articles, then a signature block.
std::string LawText() {
  std::string text = "<p align='center'>中华人民共和国甲法</p>\n";
  text += Article(1, "第一条 为了保护当事人的合法权益，制定本法。");
  text += Article(2, "第二条 见<a href=javascript:SLC(9,3)>乙法第三条</a>。");
  // Article 3 holds one link of each kind that the item view rewrites: SLC becomes SLC3, SFLC2
  // becomes SFLC3 and AJI becomes AJI_Stop, with the arguments kept.
  text += Article(3, "第三条 <a href=javascript:SLC(9,4)>第四条</a>与<a href=javascript:SFLC2(1,3,6,0)>指南</a>"
                     "<a href=javascript:AJI(9,4)>条文</a>。");
  text += Article(4, "第四条 当事人应当遵循公平原则。");
  text += Article(5, "第五条 本法自公布之日起施行。");
  // Ten full-width spaces set the signature apart from article 5. No anchor follows that article,
  // so its cut has to end at something other than the next anchor.
  for (int i = 0; i < 10; ++i) text += "　";
  text += "全国人民代表大会<br>\n";
  return text;
}

class PrintAndItem : public testing::RecordPageFixture {
 protected:
  void SetUp() override {
    RecordPageFixture::SetUp();
    // The base SetUp has to run first, since it creates the weblaw folder and an ofstream creates
    // none. The brackets show where the record text begins and ends, and tell a page made from the
    // template from a bare error answer.
    std::ofstream(dir_.path() + "/weblaw/ShowPrintRecordText.asp", std::ios::binary) << "[<!recordtext>]";
  }

  void OpenWithRecords() {
    Open({"chl", "eng", "fnl", "art", "alf"});
    AppendFields("chl", {{"唯一标志", "1"},
                         {"法规标题", "中华人民共和国甲法"},
                         {"发文字号", "主席令第1号"},
                         {"发布日期", "2001.01.01"},
                         {"时效性", "01"},
                         {"全文", LawText()}});
    AppendFields("chl", {{"唯一标志", "2"}, {"法规标题", "乙"}, {"全文", "<a name='1'></a>第一条 甲<BR>\n<a name='2'></a>第二条 乙\n"}});
    AppendFields("chl", {{"唯一标志", "3"}, {"法规标题", "丙"}, {"全文", "<a name='1'></a>第一条 甲\n<a name='2'></a>第二条 乙\n"}});
    // 中文标志 names the chl record this one belongs to, so the item of law 1 carries a link with this
    // Gid.
    AppendFields("eng", {{"唯一标志", std::string(kEngGid)}, {"中文标志", "1"}, {"法规标题", "Law A"}, {"全文", "Law A"}});
    // One piece for each rule: an identity number to mask, 编者按 that only the print filter lists,
    // and 被告 that only filter.txt lists.
    AppendFields("fnl", {{"唯一标志", std::string(kJudgmentGid)},
                         {"案例标题", "判决书"},
                         {"全文", "原告甲方，身份证号码：" + std::string(kIdNumber) + "。\n被告乙方。\n编者按：略。\n"}});
    AppendFields("art", {{"唯一标志", std::string(kArtGid)}, {"中文标题", "论文"}, {"全文", "{红色}要点{/红色}\n"}});
    // HtmGid=1 with Tiao=0 stands for law 1 as a whole; Chl1=2 and Fnl=3 are the counts that come
    // back as 法律2篇 and 裁判文书3篇.
    Append("alf", "Gid=900\nHtmGid=1\nTiao=0\nKm=1\nHtmName=甲法\nChl1=2\nFnl=3");
  }

  void WriteFilters() {
    // The two lists share no entry, so the printed text reveals which file was applied.
    std::ofstream(dir_.path() + "/weblaw/filter.txt", std::ios::binary) << "被告\n\n";
    std::ofstream(dir_.path() + "/weblaw/filter.txt.print", std::ios::binary) << "编者按：\n。\n";
  }

  std::string Print(std::string_view raw) { return Answer(ShowPrintRecordText, raw); }
  std::string Item(std::string_view raw) { return Answer(ShowAjaxItem, raw); }
};

TEST_F(PrintAndItem, ItemOfOneArticleWithItsLinksRewritten) {
  OpenWithRecords();
  EXPECT_EQ(Item("Gid=1&TiaoNum=3"),
            "<a name='3'></a>第三条 <a href=javascript:SLC3(9,4)>第四条</a>与<a href=javascript:SFLC3(1,3,6,0)>指南</a>"
            "<a href=javascript:AJI_Stop(9,4)>条文</a>。<br>\n");
  EXPECT_EQ(Item("Db=chl&Gid=1&TiaoNum=2"), Article(2, "第二条 见<a href=javascript:SLC3(9,3)>乙法第三条</a>。"));
  // This cut ends at "<br>", without the line feed that the cuts before another anchor keep.
  EXPECT_EQ(Item("Gid=1&TiaoNum=5"), "<a name='5'></a>第五条 本法自公布之日起施行。<br>")
      << "the last article without the signature block";
  // A plain text gets its line breaks before the cut; one with "<BR>" keeps its lines.
  EXPECT_EQ(Item("Gid=3&TiaoNum=1"), "<a name='1'></a>第一条 甲<br>\n");
  EXPECT_EQ(Item("Gid=2&TiaoNum=1"), "<a name='1'></a>第一条 甲<BR>\n");
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, ItemOfTheLawAsAWhole) {
  OpenWithRecords();
  // Four ways to name no article: a number past the last one, none at all, 0, and one too large
  // for 32 bits. The last is still all digits, so it gives the law-level fragment and not a
  // parameter error.
  for (std::string_view raw : {"Gid=1&TiaoNum=9", "Gid=1", "Gid=1&TiaoNum=0", "Db=chl&Gid=1&TiaoNum=99999999999"}) {
    const std::string item = Item(raw);
    EXPECT_TRUE(item.starts_with("<TABLE")) << raw << ": " << item;
    EXPECT_TRUE(Has(item, "<TR>")) << item;
    EXPECT_TRUE(Has(item, "<TR bgcolor=\"#DFE6EE\">")) << item;
    EXPECT_FALSE(Has(item, "class=\"top-td5\"") || Has(item, "class=\"left-beijing\"")) << item;
    EXPECT_TRUE(Has(item, "中华人民共和国甲法")) << item;
    EXPECT_TRUE(Has(item, "DispEnglishContent3(" + std::string(kEngGid) + ")")) << item;
    // The open parenthesis matters: "DispEnglishContent(" does not match the rewritten
    // "DispEnglishContent3(", so the check finds only names left unconverted.
    EXPECT_FALSE(Has(item, "DispEnglishContent(") || Has(item, "SearchListField(") || Has(item, "SFLC2")) << item;
    EXPECT_TRUE(item.ends_with("</TABLE>\r\n<br><font class='TiaoYin'>（相关资料:"
                               "&nbsp<a href=javascript:SFLC3(1,0,1,1)>法律2篇</a>"
                               "&nbsp<a href=javascript:SFLC3(1,0,4,0)>裁判文书3篇</a>）</font>"))
        << item;
  }
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, ItemBadInput) {
  OpenWithRecords();
  // Two answers are told apart. A Gid that is absent, zero or not a number, or a TiaoNum with a
  // letter in it, is a parameter error; a well-formed query that finds no record gets the
  // not-found text.
  const struct {
    std::string_view raw;
    std::string_view answer;
  } cases[] = {
      {"", "参数错误"},
      {"Gid=0&TiaoNum=3", "参数错误"},
      {"Gid=abc", "参数错误"},
      {"Gid=1&TiaoNum=abc", "参数错误"},
      {"Gid=1&TiaoNum=3x", "参数错误"},
      {"CGid=1&TiaoNum=3", "参数错误"},            // Gid by its whole name only
      {"Gid=77&TiaoNum=3", "没有找到对应的内容!"},   // no such record
      {"Db=nosuch&Gid=1&TiaoNum=3", "没有找到对应的内容!"},
      {"Db=<script>&Gid=1", "没有找到对应的内容!"},
      {"Db=eng&Gid=1&TiaoNum=3", "没有找到对应的内容!"},  // not a record of that library
  };
  for (const auto& c : cases) EXPECT_EQ(Item(c.raw), c.answer) << c.raw;
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, PrintShowsTheTextAloneInThePrintTemplate) {
  OpenWithRecords();
  // Kept for the comparison below, where the query without Db has to give the same bytes.
  const std::string page = Print("Db=chl&Gid=1&PreSelectId=0");
  EXPECT_TRUE(page.starts_with("[<p align='center'>中华人民共和国甲法</p>")) << page;
  EXPECT_TRUE(page.ends_with("全国人民代表大会<br>\n]")) << page;
  EXPECT_TRUE(Has(page, "javascript:SLC(9,3)")) << "the print view keeps the page functions";
  EXPECT_FALSE(Has(page, "<TABLE") || Has(page, "<script>")) << page;
  EXPECT_EQ(Print("Gid=1"), page) << "an empty Db is the Gid's library";

  // Line breaks only for a text without "<br>" or "<BR>" after its first byte.
  EXPECT_EQ(Print("Gid=2"), "[<a name='1'></a>第一条 甲<BR>\n<a name='2'></a>第二条 乙\n]");
  EXPECT_EQ(Print("Gid=3"), "[<a name='1'></a>第一条 甲<br>\n<a name='2'></a>第二条 乙<br>\n]");
  // Library forms: the article markup is converted.
  EXPECT_EQ(Print("Gid=" + std::string(kArtGid)), "[<font color=red>要点</font><br>\n]");
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, PrintOfAJudgmentIsMaskedAndUsesThePrintFilter) {
  OpenWithRecords();
  WriteFilters();
  for (std::string raw : {"Db=fnl&Gid=" + std::string(kJudgmentGid), "Gid=" + std::string(kJudgmentGid)}) {
    const std::string page = Print(raw);
    EXPECT_TRUE(Has(page, "身份证号码：××××")) << raw << ": " << page;
    EXPECT_FALSE(Has(page, kIdNumber)) << page;
    EXPECT_FALSE(Has(page, "编者按")) << "filter.txt.print applies: " << page;
    EXPECT_TRUE(Has(page, "被告乙方")) << "filter.txt does not: " << page;
  }
  // The text comes from the library that Db names, which also decides the masking: a
  // judgment is not found in another library, and so never printed unmasked.
  for (std::string_view db : {"chl", "eng"}) {
    const std::string page = Print("Db=" + std::string(db) + "&Gid=" + std::string(kJudgmentGid));
    EXPECT_EQ(page, "[查询结果为空!]") << db;
  }
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, PrintBadInput) {
  OpenWithRecords();
  // Without a usable Gid the answer is the bare message; a lookup that finds nothing puts its
  // message inside the template, hence the brackets further down.
  EXPECT_EQ(Print(""), "Gid 为空!");
  EXPECT_EQ(Print("Db=chl&Gid=0"), "Gid 为空!");
  EXPECT_EQ(Print("Db=chl&CGid=1"), "Gid 为空!");
  EXPECT_EQ(Print("Db=chl&Gid=77"), "[查询结果为空!]");
  // Gid 1 exists in chl, so the empty result shows that an unusable Db is not replaced by the
  // Gid's own library.
  EXPECT_EQ(Print("Db=%3Cscript%3E&Gid=1"), "[查询结果为空!]");
  EXPECT_EQ(Print("Db=nosuch&Gid=1"), "[查询结果为空!]");
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(PrintAndItem, ClientAddressCheckRunsFirst) {
  OpenWithRecords();
  // Once the list holds a range, an address outside it is refused. The other tests add no range
  // and are served from 127.0.0.1.
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  // Taken after the records are loaded, so that only the handlers called below could raise it.
  const int searches = engine_.searches();
  for (testing::Handler handler : {ShowPrintRecordText, ShowAjaxItem}) {
    const std::string answer = Answer(handler, "Db=chl&Gid=1&TiaoNum=1", "192.168.1.5");
    EXPECT_TRUE(answer.starts_with("您的IP(192.168.1.5)")) << answer;
    EXPECT_FALSE(Has(answer, "第一条"));
  }
  EXPECT_EQ(engine_.searches(), searches) << "nothing is searched for a refused client";
  for (testing::Handler handler : {ShowPrintRecordText, ShowAjaxItem}) {
    EXPECT_TRUE(Has(Answer(handler, "Db=chl&Gid=1&TiaoNum=1", "10.0.0.5"), "第一条"));
  }
}

}  // namespace
}  // namespace lawsearch::record
