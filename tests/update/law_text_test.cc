/*
 * Tests the path from a Markdown law text to an import record. ParseLawText splits a GBK text into
 * title, info lines, dates and body, and LawTextHtml turns the result into HTML.
 * ClassifyCorpusPath derives library, level and category from a file's folders, and ReadCorpusText
 * combines such a classification with the UTF-8 text into a record and its code book. One sample
 * law serves three of the tests, so a change to its wording or line count affects them together.
 */
#include <gtest/gtest.h>

#include "text/convert.h"
#include "update/corpus_reader.h"
#include "update/law_text.h"
#include "update/law_text_html.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

using testing::Utf8;

// Built once and shared by reference. The sample mixes edge cases on purpose: an ideographic space
// after an article number, one CRLF line ending, a layout mark between body lines, and a line that
// begins with 第二条 without being an article.
const std::string& Fixture() {
  static const std::string text = Utf8(
      u8"# 中华人民共和国示例法\n"
      u8"\n"
      u8"2001年4月28日 第九届全国人民代表大会常务委员会第二十一次会议通过\n"
      u8"\n"
      u8"2021年6月10日 第十三届全国人民代表大会常务委员会第二十九次会议修正（主席令第八十一号）\n"
      u8"\n"
      u8"<!-- INFO END -->\n"
      u8"\n"
      u8"## 第一章 总则\n"
      u8"\n"
      u8"第一条 为了规范示例，制定本法。\n"
      u8"\n"
      u8"<!-- FORCE BREAK -->\n"
      u8"\n"
      u8"### 第一节 一般规定\n"
      u8"\n"
      u8"第一百二十三条　违反《中华人民共和国刑法》第十二条的，依法处理。\r\n"
      u8"第二条规定的情形 <除外> & 其他\n"
      u8"\n"
      u8"第二百条 本法自2002年1月1日起施行。\n");
  return text;
}

TEST(ParseLawText, TakesTitleInfoLinesAndDates) {
  // The parser gets GBK while the fixture is UTF-8, hence the conversion. The plain literals below
  // are compared with GBK results, so they must compile to GBK bytes.
  LawText text = ParseLawText(text::Utf8ToGbk(Fixture()).text);
  EXPECT_EQ(text.title, "中华人民共和国示例法");
  ASSERT_EQ(text.info_lines.size(), 2u);
  EXPECT_EQ(text.issue_date, "2001.04.28");
  EXPECT_EQ(text.latest_date, "2021.06.10");
  EXPECT_EQ(text.effect_date, "2002.01.01");  // from 自…起施行 in the body
  EXPECT_EQ(text.document_number, "主席令第八十一号");
  EXPECT_EQ(text.body_lines.size(), 6u);  // the layout mark and empty lines are dropped
}

TEST(ParseLawText, EffectDateFromInfoLineAndDocumentNumbers) {
  LawText text = ParseLawText(text::Utf8ToGbk(Utf8(
      u8"# 最高人民法院关于示例的解释\n\n2021年1月26日 最高人民法院审判委员会第1825次会议通过，"
      u8"2021年3月1日起施行（法释〔2021〕1号）\n\n<!-- INFO END -->\n\n第一条 内容\n")).text);
  EXPECT_EQ(text.issue_date, "2021.01.26");
  EXPECT_EQ(text.effect_date, "2021.01.26");  // the line that names 施行 gives its first date
  EXPECT_EQ(text.document_number, "法释〔2021〕1号");
  // Here the number stands outside brackets, and it must end at 号 without taking in 公布.
  LawText order = ParseLawText(text::Utf8ToGbk(Utf8(u8"# 规定\n\n2020年7月20日 公安部令第159号公布\n<!-- INFO END -->\n")).text);
  EXPECT_EQ(order.document_number, "公安部令第159号");
  // With no INFO END mark, the article must land in the body and not among the info lines.
  LawText bare = ParseLawText(text::Utf8ToGbk(Utf8(u8"# 无信息\n\n第一条 内容\n")).text);
  EXPECT_TRUE(bare.info_lines.empty());
  EXPECT_EQ(bare.body_lines.size(), 1u);
}

TEST(LawTextHtml, CentresTitleMarksHeadingsAndAnchorsArticles) {
  LawText text = ParseLawText(text::Utf8ToGbk(Fixture()).text);
  std::string html = LawTextHtml(text, true);
  // rfind with position 0 tests for a prefix: the title must open the HTML.
  EXPECT_EQ(html.rfind("<p align='center'>中华人民共和国示例法</p>\n", 0), 0u) << html;
  EXPECT_NE(html.find("<p class='zhang' align=center>第一章 总则</p>\n"), std::string::npos);
  EXPECT_NE(html.find("<p class='zhang' align=center>第一节 一般规定</p>\n"), std::string::npos);
  EXPECT_NE(html.find("<a name='1'></a>第一条 为了规范示例，制定本法。<br>\n"), std::string::npos);
  // The anchor is the numeral's value: 一百二十三 gives 100 + 20 + 3 = 123.
  EXPECT_NE(html.find("<a name='123'></a>第一百二十三条　违反"), std::string::npos);
  EXPECT_NE(html.find("<a name='200'></a>第二百条"), std::string::npos);
  // A line that only mentions an article is no article; markup in the text is escaped.
  EXPECT_NE(html.find("<br>\n第二条规定的情形 &lt;除外&gt; &amp; 其他<br>\n"), std::string::npos);
  // The fixture has no real article 2, so this anchor could come only from the mention. The
  // closing quote keeps name='200' from matching.
  EXPECT_EQ(html.find("<a name='2'>"), std::string::npos);
  EXPECT_EQ(html.find('\r'), std::string::npos);
  // Cases quote articles without anchors.
  EXPECT_EQ(LawTextHtml(text, false).find("<a name="), std::string::npos);
}

TEST(ClassifyCorpusPath, FoldersGiveLibraryLevelBodyAndCategory) {
  struct Case {
    std::string path;
    bool record;
    std::string library, level, category, version;
  } cases[] = {
      {Utf8(u8"刑法/刑法.md"), true, "chl", "XA01", "刑法", ""},
      {Utf8(u8"民法商法/公司法(2018-10-26).md"), true, "chl", "XA01", "民法商法", "2018.10.26"},
      {Utf8(u8"行政法规/条例.md"), true, "chl", "XC02", "", ""},
      {Utf8(u8"司法解释/解释(2021-01-26).md"), true, "chl", "XG04", "", "2021.01.26"},
      {Utf8(u8"部门规章/公安部/规定.md"), true, "chl", "XE03", "", ""},
      {Utf8(u8"DLC/北京地方法规/地方性法规/北京/条例.md"), true, "lar", "XM07", "", ""},
      {Utf8(u8"案例/劳动人事/加班费.md"), true, "cas", "", "劳动人事", ""},
      {Utf8(u8"刑法/_index.md"), false, "", "", "", ""},
      {Utf8(u8"未知/法.md"), false, "", "", "", ""},
      {Utf8(u8"刑法/说明.txt"), false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so no field carries over from the path before.
    CorpusFile file;
    ASSERT_EQ(ClassifyCorpusPath(c.path, &file), c.record) << c.path;
    // Rejected paths are checked for the return value alone; their empty columns are placeholders.
    if (!c.record) continue;
    EXPECT_EQ(file.library, c.library) << c.path;
    EXPECT_EQ(file.level, c.level) << c.path;
    EXPECT_EQ(file.category, c.category) << c.path;
    EXPECT_EQ(file.version_date, c.version) << c.path;
  }
  CorpusFile ministry;
  ASSERT_TRUE(ClassifyCorpusPath(Utf8(u8"部门规章/公安部/规定.md"), &ministry));
  EXPECT_EQ(ministry.body_code, "402");
}

TEST(ReadCorpusText, FillsTheLibraryFields) {
  CorpusFile file;
  // The file name's date differs from the adoption date 2001.04.28, so a record dated from the
  // first info line would fail below.
  ASSERT_TRUE(ClassifyCorpusPath(Utf8(u8"刑法/示例法(2021-06-10).md"), &file));
  CorpusRecord read = ReadCorpusText(file, Fixture());
  const ImportRecord& r = read.record;
  EXPECT_EQ(r.title, "中华人民共和国示例法");
  EXPECT_EQ(r.date, "2021.06.10");  // the version's date
  EXPECT_TRUE(r.versioned);
  // Gives the first value stored under a column. The fallback text makes a missing column distinct
  // from an empty one, and is a std::string so that both returns deduce the same type.
  auto field = [&](const std::string& column) {
    for (const auto& [name, value] : r.fields) {
      if (name == column) return value;
    }
    return std::string("(none)");
  };
  EXPECT_EQ(field("法规标题"), r.title);
  EXPECT_EQ(field("发布日期"), "2021.06.10");
  EXPECT_EQ(field("实施日期"), "2002.01.01");
  EXPECT_EQ(field("效力级别"), "#XA01#");
  EXPECT_EQ(field("发布部门"), "#102#");  // adopted by the Standing Committee
  EXPECT_NE(field("全文").find("<a name='1'></a>"), std::string::npos);
  EXPECT_NE(r.cite_text.find("《中华人民共和国刑法》第十二条"), std::string::npos);
  EXPECT_EQ(r.cite_text.find("主席令"), std::string::npos);  // info lines are not scanned
  // The code book must explain the code used in 发布部门 above; at() throws, failing the test, if a
  // level is absent.
  EXPECT_EQ(read.codes.entries().at("chl").at("fdep_id").at("102"), "全国人民代表大会常务委员会");
}

}  // namespace
}  // namespace lawsearch::update
