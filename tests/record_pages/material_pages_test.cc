// ShowSlcResult, ShowSiyIndex and ShowSiyList over the real engine: the script lines, the
// material by Db, the law's library, parameters by whole name, bad input said in the
// page and never echoed unescaped, and the client address check that runs first.
#include "record/pages/material_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "catalogue/catalogue.h"
#include "record_pages/record_page_fixture.h"

namespace lawsearch::record {
namespace {

// Runs the three handlers for material attached to law articles and compares a page's script lines
// and record HTML separately. SetUp fills one installation with a law (Gid 5), guides and a
// history entry for its article 3, and a commentary work of seven items in two chapters that
// sylinklaw ties to the law. The tests send query strings through Run or, for the address check,
// Answer. Several end by checking that no result set is left open, so one page that keeps a set
// fails the whole test.
constexpr std::string_view kWork = "838860900";

class MaterialPages : public testing::RecordPageFixture {
 protected:
  void SetUp() override {
    RecordPageFixture::SetUp();
    // The templates hold nothing but the two placeholders, so a page's script and record parts can
    // be compared exactly.
    for (const char* name : {"ShowSlcResult.asp", "ShowSiyList.asp", "ShowSiyIndex.asp"}) {
      std::ofstream(dir_.path() + "/weblaw/" + name, std::ios::binary) << "<!scriptcontent><!recordtext>";
    }
    Open({"chl", "jin", "his", "syitem", "sychapter", "sylinklaw"});
    AppendFields("chl", {{"唯一标志", "5"}, {"法规标题", "中华人民共和国合同法"}, {"全文", "第一条 正文"}});
    // GIDTIAOJOIN holds Gid#article between @ signs: article 3 of law 5 is @5#3@, which does not
    // occur inside a key such as @15#3@.
    for (std::string_view gid : {"1", "2", "3"}) {
      AppendFields("jin", {{"唯一标志", gid}, {"NAME", "指南"}, {"GIDTIAOJOIN", "@5#3@"}, {"全文", std::string("指南") + std::string(gid)}});
    }
    // One record with two keys, for laws 5 and 4. LINKCONTENT is split at "#@", so this single
    // record counts as 2 results.
    AppendFields("his", {{"ID", "1"}, {"GIDTIAOJOIN", "@5#3@@4#3@"}, {"LINKCONTENT", "旧#@新"}});
    AppendFields("sylinklaw", {{"SYGid", std::string(kWork)}, {"LawGid", "5"}, {"LawDate", "1999.03.15"}});
    // Item i explains article i: 1 to 5 belong to chapter 1, 6 and 7 to chapter 2. The Gids run
    // from 838860801 to 838860807.
    for (int i = 1; i <= 7; ++i) {
      AppendFields("syitem", {{"唯一标志", std::to_string(838860800 + i)}, {"TGid", std::string(kWork)},
                              {"ChapterNum", i <= 5 ? "1" : "2"}, {"ItemNum", std::to_string(i)},
                              {"Name", "合同法释义"}, {"CTitle", i <= 5 ? "第一章" : "第二章"},
                              {"ItemContent", "条文" + std::to_string(i)}, {"全文", "释义" + std::to_string(i)}});
    }
    AppendFields("sychapter", {{"Gid", "71"}, {"TGid", std::string(kWork)}, {"Name", "第一章 一般规定"}, {"Content", "本章@@说明"}, {"SortNum", "1"}});
    AppendFields("sychapter", {{"Gid", "72"}, {"TGid", std::string(kWork)}, {"Name", "第二章 订立"}, {"SortNum", "2"}});
  }
  testing::Page Slc(std::string_view query) { return Run(&ShowSlcResult, query); }
  // The script lines ShowSlcResult is expected to write, in its order; they end in CRLF without
  // semicolons, and the numbers stand in quotes.
  static std::string Lines(std::string_view db, std::string_view lib, int gid, int tiao, std::string_view title, int count) {
    return "m_CurLib = \"" + std::string(db) + "\"\r\nm_Lib = \"" + std::string(lib) + "\"\r\nm_Gid = \"" +
           std::to_string(gid) + "\"\r\nm_Tiao = \"" + std::to_string(tiao) + "\"\r\nm_HtmName = \"" +
           std::string(title) + "\"\r\nm_ResultNum = \"" + std::to_string(count) + "\"\r\n";
  }
};

TEST_F(MaterialPages, EachMaterialLibraryWithItsCount) {
  const testing::Page guides = Slc("Db=jin&Lib=chl&Gid=5&Tiao=3");
  EXPECT_EQ(guides.script, Lines("jin", "chl", 5, 3, "中华人民共和国合同法", 3));
  EXPECT_EQ(guides.record, "指南1<hr size=1>指南2<hr size=1>指南3");

  const testing::Page history = Slc("Db=his&Gid=5&Tiao=3");
  EXPECT_EQ(history.script, Lines("his", "chl", 5, 3, "中华人民共和国合同法", 2)) << "empty Lib: the Gid's";
  EXPECT_EQ(history.record, "旧<br>新");

  // Article 0 asks for the law as a whole: the record lists the two chapters, while the count is
  // that of the seven items.
  const testing::Page chapters = Slc("Db=siy&Lib=chl&Gid=5&Tiao=0");
  EXPECT_EQ(chapters.script, Lines("siy", "chl", 5, 0, "中华人民共和国合同法", 7));
  EXPECT_TRUE(Has(chapters.record, "SyDetail(this,'chl',5,71)\">第一章 一般规定</a>")) << chapters.record;
  EXPECT_TRUE(Has(chapters.record, "SyDetail(this,'chl',5,72)\">第二章 订立</a>"));

  const testing::Page article = Slc("Db=siy&Lib=chl&Gid=5&Tiao=5");
  EXPECT_EQ(article.script, Lines("siy", "chl", 5, 5, "中华人民共和国合同法", 1));
  EXPECT_TRUE(Has(article.record, "法条内容</span>：<br>条文5</td>")) << article.record;
  EXPECT_TRUE(article.record.ends_with("释义内容</span>：<br>释义5"));

  // The chapter's Gid comes from CGid only; Gid is never read from inside it.
  const testing::Page chapter = Slc("Db=sychapter&CGid=71&Lib=chl");
  EXPECT_EQ(chapter.script, Lines("sychapter", "chl", 0, 0, "", 1));
  EXPECT_TRUE(Has(chapter.record, "释义标题</span>：第一章 一般规定</td>")) << chapter.record;
  EXPECT_TRUE(Has(chapter.record, "<br>本章说明</td>"));
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(MaterialPages, LawLibraryFromTheGid) {
  struct Case {
    std::string_view query;
    std::string lib;
  } cases[] = {
      {"Db=jin&Lib=chl&Gid=1680000001&Tiao=3", catalogue::LibraryFromGid(1680000001u)},
      {"Db=jin&Lib=chl&Gid=1690000001&Tiao=3", catalogue::LibraryFromGid(1690000001u)},
      {"Db=jin&Lib=chl&Gid=1670000001&Tiao=3", "chl"},
      {"Db=jin&Lib=lar&Gid=1680000001&Tiao=3", "lar"},
      {"Db=jin&Gid=16777217&Tiao=3", "lar"},
  };
  // If this Gid belonged to chl, the first case would pass without the library being replaced. The
  // first two cases expect Lib=chl to give way to the Gid's library, while 1670000001 keeps chl,
  // lar stays as named and an absent Lib is filled from the Gid.
  ASSERT_NE(catalogue::LibraryFromGid(1680000001u), "chl");
  for (const Case& c : cases) {
    EXPECT_TRUE(Has(Slc(c.query).script, "m_Lib = \"" + c.lib + "\"\r\n")) << c.query;
  }
}

TEST_F(MaterialPages, BadInputIsSaidAndNothingOfItUnescaped) {
  AppendFields("chl", {{"唯一标志", "50"}, {"法规标题", "另一部法"}, {"全文", "正文"}});  // what "5x" reads as
  struct Case {
    std::string_view query;
    std::string_view error;  // a part of m_ErrorInfo; empty: none
  } cases[] = {
      {"Db=xyz&Gid=5&Tiao=3", "没有这类条文资料"},
      {"Db=jin&Gid=5&Tiao=abc", "条文序号应为数字"},
      {"Db=jin&Gid=5&Tiao=1a", "条文序号应为数字"},  // not article 10
      {"Db=jin&Gid=5x&Tiao=3", "标志应为数字"},  // not law 50
      {"Db=jin&Gid=-5&Tiao=3", "标志应为数字"},
      {"Db=sychapter&CGid=7%3B1", "标志应为数字"},
      {"Db=jin&Gid=77&Tiao=3", ""},  // a law without guides: just none
  };
  for (const Case& c : cases) {
    const testing::Page page = Slc(c.query);
    EXPECT_TRUE(Has(page.script, "m_ResultNum = \"0\"\r\n")) << c.query;
    // Law 50 exists, so a lenient reading of "5x" would show its title here; the title must stay
    // empty.
    if (Has(c.query, "Gid=5x")) {
      EXPECT_TRUE(Has(page.script, "m_HtmName = \"\"\r\n")) << page.script;
    }
    EXPECT_EQ(page.record, "") << c.query;
    // This tells a law without guides from bad input: both give a count of 0, but only bad input
    // gets an error line.
    EXPECT_EQ(Has(page.script, "m_ErrorInfo"), !c.error.empty()) << c.query;
    if (!c.error.empty()) {
      EXPECT_TRUE(Has(page.script, c.error)) << c.query;
    }
  }
  // The unknown Db is still written into the page, so its quote gets a backslash and "</" becomes
  // "<\/", which keeps the value inside its script string.
  const testing::Page hostile = Slc("Db=%22%3C/script%3E&Lib=%22x&Gid=5&Tiao=3");
  EXPECT_TRUE(Has(hostile.script, "m_CurLib = \"\\\"<\\/script>\"\r\nm_Lib = \"\\\"x\"\r\n")) << hostile.script;
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(MaterialPages, ContentsPageAndIndexPage) {
  const testing::Page list = Run(&ShowSiyList, std::string("Db=syitem&TGid=") + std::string(kWork));
  EXPECT_TRUE(list.script.ends_with("m_CurLib=\"syitem\";\r\nm_TGid=838860900;\r\n")) << list.script;
  EXPECT_TRUE(Has(list.script, "var m_ShowLibList = new Array("));
  EXPECT_TRUE(Has(list.record, "ShowSiyText(\"syitem\",\"838860806\")>·第6条</a>")) << list.record;
  EXPECT_EQ(Run(&ShowSiyList, "TGid=" + std::string(kWork)).record, list.record) << "empty Db: syitem";
  // A valid number that no item refers to is answered in the record; the bad queries below get an
  // error line and an empty record instead.
  EXPECT_EQ(Run(&ShowSiyList, "Db=syitem&TGid=1").record, "没有找到相关数据");

  for (std::string_view bad : {"Db=chl&TGid=838860900", "Db=%22)%3Balert(1)//&TGid=838860900", "Db=syitem&TGid=83x"}) {
    const testing::Page page = Run(&ShowSiyList, bad);
    EXPECT_EQ(page.record, "") << bad;
    EXPECT_TRUE(Has(page.script, "m_ErrorInfo=\"")) << bad;
  }
  EXPECT_TRUE(Has(Run(&ShowSiyList, "Db=%22)%3Balert(1)//&TGid=1").script, "m_CurLib=\"\\\");alert(1)//\";\r\n"));

  const testing::Page index = Run(&ShowSiyIndex, "Db=syitem");
  EXPECT_TRUE(index.script.starts_with("var m_ShowLibList = new Array(")) << index.script;
  EXPECT_TRUE(Has(index.script, "\"syitem\",\"syitem\","));
  EXPECT_TRUE(index.script.ends_with("m_CurLib=\"syitem\";\r\n"));
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(MaterialPages, AddressCheckFirstAndNoStartupGate) {
  ASSERT_TRUE(admin::AddRange(admin::AllowListPath(dir_.path()), "010.000.000.001,010.000.000.009"));
  // Taken before the refused requests; if the count has not grown afterwards, the address was
  // checked before any search.
  const int searches = engine_.searches();
  for (testing::Handler handler : {&ShowSlcResult, &ShowSiyIndex, &ShowSiyList}) {
    const std::string answer = Answer(handler, "Db=jin&Gid=5&Tiao=3&TGid=838860900", "192.168.1.5");
    EXPECT_TRUE(answer.starts_with("您的IP(192.168.1.5)")) << answer;
    EXPECT_FALSE(Has(answer, "<script>"));
  }
  EXPECT_EQ(engine_.searches(), searches);
  ext().m_strStartupError = "引擎无法连接";
  for (testing::Handler handler : {&ShowSlcResult, &ShowSiyIndex, &ShowSiyList}) {
    const std::string answer = Answer(handler, "Db=jin&Gid=5&Tiao=3&TGid=838860900", "10.0.0.5");
    EXPECT_FALSE(Has(answer, "引擎无法连接")) << answer;
    EXPECT_TRUE(Has(answer, "m_CurLib")) << answer;
  }
}

}  // namespace
}  // namespace lawsearch::record
