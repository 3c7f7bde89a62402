// Folded keywords on the result pages: every form counted, said once in m_FoldInfo,
// marked in the summaries; nothing of it without fold=1.
#include <gtest/gtest.h>

#include <string>

#include "search/pages/count_pages.h"
#include "search/pages/result_pages.h"
#include "search/page_installation.h"

namespace lawsearch::search {
namespace {

// The records are chosen so that the totals tell the forms apart. In chl, record 1 writes article
// 577 in Chinese numerals and record 2 in digits, so a folded search finds two and a plain one
// finds one. Record 3 names article 578 and must not match either form; record 4 holds the
// document number.
class FoldPages : public testing::PageInstallation {
 protected:
  void SetUp() override {
    for (const char* name : {"ShowSearchResult.asp", "ShowCaseSearchResult.asp"}) {
      std::ofstream(dir_.path() + "/weblaw/" + name, std::ios::binary) << "<!scriptcontent>";
    }
    Open({"chl", "lar"});
    Append("chl", "唯一标志=1\n法规标题=民法典\n全文=依照民法典第五百七十七条的规定。");
    Append("chl", "唯一标志=2\n法规标题=合同编解释\n全文=民法典第577条所称违约。");
    Append("chl", "唯一标志=3\n法规标题=物权法\n全文=民法典第五百七十八条。");
    Append("chl", "唯一标志=4\n法规标题=国务院通知\n全文=国发〔2001〕12号文件。");
    Append("lar", "唯一标志=16777217\n法规标题=某省条例\n全文=民法典第五百七十七条。");
  }
  std::string Page(std::string_view parameters) { return testing::PageScript(ext(), ShowSearchResult, parameters); }
  static bool Has(const std::string& script, const std::string& text) { return script.find(text) != std::string::npos; }
};

TEST_F(FoldPages, EveryFormIsCountedAndNamed) {
  // Only the word that has another form becomes an "or" group; 民法典 stays as typed and gets no
  // entry in m_FoldInfo. Records 1 to 3 all contain 民法典, but the group drops record 3, which
  // leaves 2.
  std::string script = Page("Db=chl&fold=1&fulltext=民法典 第577条");
  EXPECT_TRUE(Has(script, "var m_PreWhere = \"全文=民法典 and (第577条 or 第五百七十七条)\";")) << script;
  EXPECT_TRUE(Has(script, "var m_FoldInfo=new Array(new Array(\"第577条\",\"第五百七十七条\"));\r\n")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 2,")) << script;

  // The typed document number finds the one written with 〔〕.
  script = Page("Db=chl&fold=1&fulltext=国发[2001]12号");
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 1,")) << script;
  EXPECT_TRUE(Has(script, "new Array(\"国发[2001]12号\",\"国发〔2001〕12号\")")) << script;

  // Several libraries: each searched with every form, the forms named once.
  script = Page("Db=chl;lar&fold=1&fulltext=第五百七十七条");
  // The typed form leads its entry, so the pair is the reverse of the one above. Searching two
  // libraries still gives a single entry.
  EXPECT_TRUE(Has(script, "var m_FoldInfo=new Array(new Array(\"第五百七十七条\",\"第577条\"));\r\n")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 2,")) << script;
  EXPECT_TRUE(Has(script, "m_LibInfoList[1] = {name:\"lar\", totalrec: 1,")) << script;
}

// The second request has no fulltext, so the forms to name must come from what the order link
// sends back, not from a typed keyword.
TEST_F(FoldPages, ANewOrderOfTheSetStillNamesTheForms) {
  const std::string first = Page("Db=chl&fold=1&fulltext=第577条");
  const std::size_t at = first.find("var m_SelectId= ");
  ASSERT_NE(at, std::string::npos);
  // The searched prefix "var m_SelectId= " is 16 characters long, so the id runs from at + 16 up
  // to the next semicolon.
  const std::string id = first.substr(at + 16, first.find(';', at) - at - 16);
  // As the page's order link sends it: the final expression, the set and the view.
  const std::string again =
      Page("Db=chl&fold=1&orderby=2&PreSearchWhere=全文=(第577条 or 第五百七十七条)&PreSelectId=" + id);
  EXPECT_TRUE(Has(again, "var m_FoldInfo=new Array(new Array(\"第577条\",\"第五百七十七条\"));\r\n")) << again;
  EXPECT_TRUE(Has(again, "totalrec: 2,")) << again;
}

// fold=0 must act just like a missing fold. The total drops to 1 because only record 2 has the
// article in digits.
TEST_F(FoldPages, WithoutFoldTheTypedFormAlone) {
  for (const char* parameters : {"Db=chl&fulltext=民法典 第577条", "Db=chl&fold=0&fulltext=民法典 第577条"}) {
    const std::string script = Page(parameters);
    EXPECT_TRUE(Has(script, "var m_PreWhere = \"全文=民法典 and 第577条\";")) << script;
    EXPECT_FALSE(Has(script, "m_FoldInfo")) << script;
    EXPECT_TRUE(Has(script, "m_LibInfoList[0] = {name:\"chl\", totalrec: 1,")) << script;
  }
  // Nothing to fold: no note even with fold=1.
  EXPECT_FALSE(Has(Page("Db=chl&fold=1&fulltext=民法典 2001"), "m_FoldInfo"));
}

// The two forms stand in different records, so one passage each is enough to show both. 第五百七十七条
// was never typed, which proves that the marking uses the folded forms too. The slash is escaped
// because the summaries sit inside script strings.
TEST_F(FoldPages, SummariesMarkEveryForm) {
  const std::string script = Page("Db=chl&fold=1&fulltext=第577条&zaiyao=on&zaiyaonum=1&orderby=0");
  EXPECT_TRUE(Has(script, "<font class=font_key>第五百七十七条<\\/font>")) << script;
  EXPECT_TRUE(Has(script, "<font class=font_key>第577条<\\/font>")) << script;
}

// The count page takes a raw query, where %u7B2C577%u6761 decodes to 第577条. Its totals, 2 with
// fold and 1 without, must agree with those of the result page for the same records.
TEST_F(FoldPages, CountPagesCountTheFoldedSearch) {
  EXPECT_TRUE(Has(Script(Run(LibInfoInMultiResult, "Db=chl&fold=1&fulltext=%u7B2C577%u6761")), "totalrec: 2,"));
  EXPECT_TRUE(Has(Script(Run(LibInfoInMultiResult, "Db=chl&fulltext=%u7B2C577%u6761")), "totalrec: 1,"));
}

}  // namespace
}  // namespace lawsearch::search
