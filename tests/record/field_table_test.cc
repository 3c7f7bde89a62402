// The field table above a record's text and the case field table of fnln, over the real
// engine with a small list field file.
#include "record/field_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "record/field_table_cells.h"
#include "search/result_engine.h"

namespace lawsearch::record {
namespace {

// Records are seeded in several libraries and rendered, and the html is compared whole or cell by
// cell with markup rebuilt by the helpers here. Codes in a record become names through the list
// field file that SetUp writes, so that file and the seeded codes must agree. Rendering goes
// through Table, which also checks that no result set stays open, or through CaseFieldTable
// directly. The last tests drive the row and cell counters alone, without an engine, and then the
// case table with its second section for featured cases.
constexpr std::int32_t kLaw = 100;                  // chl
// The top byte of a Gid selects its library when none is named. In decimal this number is
// 134217729, the one expected in the English link.
constexpr std::int32_t kEnglish = 0x08000001;       // eng
constexpr std::int32_t kForm = 0x03000001;          // scs
constexpr std::int32_t kBackground = 0x41000001;    // lfbj
constexpr std::int32_t kMacau = 0x3F000001;         // aom
constexpr std::int32_t kArticle = 0x14000001;       // art
constexpr std::int32_t kInterpretation = 0x32000001;  // syitem
// Its top byte is zero, as in kLaw, so the Gid alone does not lead to fnln and the tests name the
// library.
constexpr std::int32_t kCase = 5001;                // fnln
constexpr std::int32_t kGuide = 0x33000001;         // jin

// Names are grouped by library, then by field. Cases of fnln take their names from the fnl group,
// and the SORT_ID of a jin record is looked up under fcourt_id. A code that is not listed, such as
// 99 in the chl category, has no name here.
constexpr std::string_view kListFile =
    "var ListFields = {\n"
    "chl: {\n"
    "fdep_id: [\n\"2\", \"国务院\"\n],\n"
    "shixiao_id: [\n\"01\", \"现行有效\"\n],\n"
    "xiaoli_id: [\n\"02\", \"行政法规\"\n],\n"
    "sort_id: [\n\"04\", \"经济法\"\n],\n"
    "},\n"
    "lfbj: {\n"
    "fdep_id: [\n\"2\", \"国务院\"\n],\n"
    "sort_id: [\n\"009\", \"说明\",\n\"001\", \"草案\"\n],\n"
    "},\n"
    "jin: {\n"
    "fcourt_id: [\n\"01\", \"合同实务\"\n],\n"
    "},\n"
    "fnl: {\n"
    "sort_id: [\n\"001\", \"刑事\",\n\"001002\", \"盗窃\"\n],\n"
    "CPSXZ_ID: [\n\"01\", \"判决书\"\n],\n"
    "fcourt_id: [\n\"0101\", \"某市中级人民法院\"\n],\n"
    "SLCH_ID: [\n\"02\", \"二审\"\n],\n"
    "PDZM_ID: [\n\"05\", \"盗窃罪\"\n],\n"
    "}\n};\n";

// Rows alternate between these two classes, starting with this one. A row that holds one wide cell
// takes its turn as well.
constexpr std::string_view kRowA = "<TR class=\"top-td5\">";
constexpr std::string_view kRowB = "<TR class=\"left-beijing\">";

// Code and text are separate because they can differ: a leading space is "%20" in the code but
// stays a space in the text.
std::string Link(std::string_view library, std::string_view field, std::string_view code, std::string_view text) {
  return "\r\n<a href=javascript:SearchListField(this,\"" + std::string(library) + "\",\"" + std::string(field) +
         "\",\"" + std::string(code) + "\")>" + std::string(text) + "</a>";
}

// The spacing inside the tag is part of the comparison, including the two spaces before colspan in
// a wide cell. The blank entity closes the cell even when the value is empty, so a field without a
// value still shows its label.
std::string Cell(std::string_view label, std::string_view value, bool wide = false) {
  return std::string("<td width=\"50%\" ") + (wide ? " colspan=\"2\" " : "") + ">【" + std::string(label) + "】" +
         std::string(value) + "&nbsp;</td>\r\n";
}

// The space in "<TR " and the slash in "</TR>" let the tests count opened and closed rows
// separately.
std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class FieldTables : public search::testing::ResultEngine {
 protected:
  // Every table that a builder may search is opened, not just the one that holds the record: a law
  // also needs eng, and an interpretation item needs sylinklaw and alf.
  void SetUp() override {
    Open({"chl", "eng", "scs", "lfbj", "aom", "art", "syitem", "fnln", "alf", "sylinklaw", "jin"});
    std::filesystem::create_directories(dir_.path() + "/weblaw/js");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can read it. Binary mode keeps the line ends as written.
    std::ofstream(dir_.path() + "/weblaw/js/ListFields.js", std::ios::binary) << kListFile;
  }
  // The check runs after each rendering, so a leaked set is reported for the call that leaked it
  // and also when the html is empty.
  std::string Table(std::string_view library, std::int32_t gid) {
    std::string html = FieldTable(ext(), library, gid);
    EXPECT_EQ(engine_.open_results(), 0u) << "a result set was left open";
    return html;
  }
  // The English record points back to the law by holding its Gid, 100, in 中文标志. The category has
  // two codes, of which the list file names just 04.
  void AddLaw(bool english) {
    AppendFields("chl", {{"唯一标志", "100"}, {"法规标题", "某某条例"}, {"发布部门", "#2#"},
                         {"发文字号", "国令第1号"}, {"时效性", "01"}, {"效力级别", "#02#"},
                         {"类别", "#04#99#"}, {"全文", "正文"}});
    if (english) {
      AppendFields("eng", {{"唯一标志", std::to_string(kEnglish)}, {"中文标志", "100"},
                           {"法规标题", "Regulations on Something"}});
    }
  }
};

// The wide title takes the first row and ten half-width cells fill five more, so the last row is
// closed. Fields without a value keep their place; dropping one would shift all cells after it.
// The unlisted category 99 leaves no trace.
TEST_F(FieldTables, LawTableHasItsRowsLabelsCodesAndEnglishLink) {
  AddLaw(true);
  const std::string expected =
      "<TABLE width=\"100%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n" +
      std::string(kRowA) +
      Cell("法规标题",
           "某某条例<br>【英文译本】<a href=\"javascript:DispEnglishContent(134217729);\">Regulations on "
           "Something</a>",
           true) +
      "</TR>\r\n" + std::string(kRowB) + Cell("发布部门", Link("chl", "fdep_id", "2", "国务院")) +
      Cell("发文字号", "国令第1号") + "</TR>\r\n" + std::string(kRowA) + Cell("批准部门", "") + Cell("批准日期", "") +
      "</TR>\r\n" + std::string(kRowB) + Cell("发布日期", "") + Cell("实施日期", "") + "</TR>\r\n" +
      std::string(kRowA) + Cell("时效性", "现行有效") + Cell("效力级别", "行政法规") + "</TR>\r\n" +
      std::string(kRowB) + Cell("类别", Link("chl", "sort_id", "04", "经济法")) + Cell("文件代码", "100") +
      "</TR>\r\n</TABLE>\r\n";
  EXPECT_EQ(Table("chl", kLaw), expected);
  EXPECT_EQ(Table("", kLaw), expected);  // the library from the Gid
}

TEST_F(FieldTables, LawWithoutEnglishVersionHasNoEnglishLink) {
  AddLaw(false);
  const std::string html = Table("chl", kLaw);
  EXPECT_NE(html.find(Cell("法规标题", "某某条例", true)), std::string::npos) << html;
  EXPECT_EQ(html.find("英文译本"), std::string::npos);
}

// Three ways to miss end in the same empty text: an absent number in a known library, a Gid with
// an unknown prefix, and an absent case.
TEST_F(FieldTables, MissingRecordGivesEmptyText) {
  AddLaw(false);
  EXPECT_EQ(Table("chl", 101), "");
  EXPECT_EQ(Table("", 0x7F000001), "");  // no library has this prefix
  EXPECT_EQ(CaseFieldTable(ext(), "fnln", 1), "");
  EXPECT_EQ(engine_.open_results(), 0u);
}

// One wide cell and three half-width cells need three rows, and a row is closed when its second
// half arrives. The last cell stands alone, so its row has no closing tag, and the test pins that
// output.
TEST_F(FieldTables, OddCellCountLeavesTheLastRowOpen) {
  AppendFields("scs", {{"唯一标志", std::to_string(kForm)}, {"文本名称", "买卖合同"}, {"国标编号", "GB-1"}});
  const std::string html = Table("scs", kForm);
  // The title row, then 范本分类 and 国标编号, then 唯一标志 alone.
  EXPECT_EQ(Count(html, "<TR "), 3u) << html;
  EXPECT_EQ(Count(html, "</TR>"), 2u) << html;
  EXPECT_TRUE(html.ends_with(std::string(kRowA) + Cell("文件代码", std::to_string(kForm)) + "</TABLE>\r\n")) << html;
}

// The code 009 is the second one in the list "#001#009#", so looking at the first code would not
// be enough. The category cell itself stays.
TEST_F(FieldTables, BackgroundNotesOfCategory009SkipBodyAndDate) {
  AppendFields("lfbj", {{"唯一标志", std::to_string(kBackground)}, {"标题", "说明"}, {"类别", "#001#009#"},
                        {"发布部门", "#2#"}});
  AppendFields("lfbj", {{"唯一标志", std::to_string(kBackground + 1)}, {"标题", "草案"}, {"类别", "#001#"},
                        {"发布部门", "#2#"}});
  const std::string skipped = Table("lfbj", kBackground);
  EXPECT_EQ(skipped.find("【发布部门】"), std::string::npos) << skipped;
  EXPECT_EQ(skipped.find("【发布日期】"), std::string::npos) << skipped;
  EXPECT_NE(skipped.find("【类别】"), std::string::npos) << skipped;
  const std::string kept = Table("lfbj", kBackground + 1);
  EXPECT_NE(kept.find(Cell("发布部门", Link("lfbj", "fdep_id", "2", "国务院"))), std::string::npos) << kept;
  EXPECT_NE(kept.find("【发布日期】"), std::string::npos) << kept;
}

// The width belongs to the field and the break to its value: an empty field still takes the full
// row but must not begin with a blank line.
TEST_F(FieldTables, MacauRelatedInformationTakesAFullRowWithBreak) {
  AppendFields("aom", {{"唯一标志", std::to_string(kMacau)}, {"标题", "第1/99号法律"}, {"相关信息", "修改"}});
  AppendFields("aom", {{"唯一标志", std::to_string(kMacau + 1)}, {"标题", "第2/99号法律"}});
  EXPECT_NE(Table("aom", kMacau).find(Cell("相关信息", "<br>修改", true)), std::string::npos);
  const std::string empty = Table("aom", kMacau + 1);
  EXPECT_NE(empty.find(Cell("相关信息", "", true)), std::string::npos) << empty;  // wide, without the break
}

// The date "2005.05.01" is cut to its first four characters.
TEST_F(FieldTables, ArticleShowsTheYearAndWidensTheEnglishTitle) {
  AppendFields("art", {{"唯一标志", std::to_string(kArticle)}, {"中文标题", "论合同"}, {"英文标题", "On Contracts"},
                       {"写作时间", "2005.05.01"}});
  const std::string html = Table("art", kArticle);
  EXPECT_NE(html.find(Cell("英文标题", "On Contracts", true)), std::string::npos) << html;
  EXPECT_NE(html.find(Cell("写作时间", "2005")), std::string::npos) << html;
}

// The item's TGid 9 leads through sylinklaw to law 100, and its ItemNum 3 completes the link
// SLC(100,3). The alf row for the same law and article supplies the law's name and the count of 2
// shown after it.
TEST_F(FieldTables, InterpretationItemsSpanTheRowWithTheirOwnLabels) {
  AppendFields("syitem", {{"唯一标志", std::to_string(kInterpretation)}, {"Name", "第一条释义"},
                          {"ItemContent", "本条规定了……"}, {"TGid", "9"}, {"ItemNum", "3"}});
  AppendFields("sylinklaw", {{"SYGid", "9"}, {"LawGid", "100"}, {"LawDate", "2001.01.01"}});
  AppendFields("alf", {{"Gid", "1"}, {"HtmGid", "100"}, {"Tiao", "3"}, {"Km", "1"}, {"HtmName", "某法"}, {"Chl1", "2"}});
  const std::string html = Table("syitem", kInterpretation);
  // The laws the item explains follow its content, inside its cell.
  EXPECT_NE(html.find("本条规定了……<br>出自：<br>　　<a href=javascript:SLC(100,3)>某法"), std::string::npos) << html;
  EXPECT_NE(html.find("法律2篇</a>）</font><br>&nbsp;</td>"), std::string::npos) << html;
  EXPECT_NE(html.find(Cell("释义标题", "第一条释义", true)), std::string::npos) << html;
  EXPECT_NE(html.find(">【法条内容】<br>本条规定了……"), std::string::npos) << html;
  EXPECT_EQ(html.find("<td width=\"50%\" >"), std::string::npos) << "every cell spans the row: " << html;
  // As each cell fills a row by itself, no row is left open, unlike the tables with an odd number
  // of half-width cells.
  EXPECT_EQ(Count(html, "<TR "), Count(html, "</TR>"));
}

// The wide title closes its row, and the single half-width cell after it leaves the second one
// open, so the table ends without a row end.
TEST_F(FieldTables, PracticeGuidesHaveTheirOwnLabels) {
  AppendFields("jin", {{"唯一标志", std::to_string(kGuide)}, {"NAME", "合同纠纷实务"}, {"SORT_ID", "01"}});
  EXPECT_EQ(Table("jin", kGuide), std::string(kFieldTableOpen) + std::string(kRowA) +
                                      Cell("实务指南", "合同纠纷实务", true) + "</TR>\r\n" + std::string(kRowB) +
                                      Cell("实务类别", Link("jin", "fcourt_id", "01", "合同实务")) + "</TABLE>\r\n");
}

// Nine cells pair up as 2 + 2 + 2 + 2 + 1. Rows one, three and five have the first class and rows
// two and four the second.
TEST(FieldCellCounters, NineHalfWidthCellsMakeFiveRowsTheLastOpen) {
  std::string out;
  FieldCells cells(&out);
  for (int i = 0; i < 9; ++i) {
    cells.Open();
    // The caller writes the ">" itself, because Open leaves the tag unfinished so that a colspan
    // can still be added.
    out += ">x";
    cells.Close();
  }
  EXPECT_EQ(Count(out, "<TR "), 5u);
  EXPECT_EQ(Count(out, "</TR>"), 4u);
  EXPECT_EQ(Count(out, std::string(kRowA)), 3u);
  EXPECT_EQ(Count(out, std::string(kRowB)), 2u);
  EXPECT_TRUE(out.ends_with(std::string(kRowA) + "<td width=\"50%\" >x&nbsp;</td>\r\n"));
}

TEST(FieldCellCounters, TitleSpansOnlyAsTheFirstCellOfARow) {
  auto cell = [](FieldCells& cells, std::string& out, bool title) {
    cells.Open();
    // This has to come between Open and the ">", while the tag can still take an attribute.
    if (title) cells.SpanWhenFirst();
    out += ">" + std::string(title ? "T" : "x");
    cells.Close();
  };
  std::string second;
  FieldCells a(&second);
  cell(a, second, false);
  // Spanning here would put three columns into a row of two, so the request is ignored and the
  // cell closes the row normally.
  cell(a, second, true);  // arrives second: half-width
  cell(a, second, false);
  EXPECT_EQ(second, std::string(kRowA) + "<td width=\"50%\" >x&nbsp;</td>\r\n<td width=\"50%\" >T&nbsp;</td>\r\n</TR>\r\n" +
                        std::string(kRowB) + "<td width=\"50%\" >x&nbsp;</td>\r\n");
  std::string first;
  FieldCells b(&first);
  cell(b, first, true);  // arrives first: spans, and the next field starts a new row
  cell(b, first, false);
  EXPECT_EQ(first, std::string(kRowA) + "<td width=\"50%\"  colspan=\"2\" >T&nbsp;</td>\r\n</TR>\r\n" +
                       std::string(kRowB) + "<td width=\"50%\" >x&nbsp;</td>\r\n");
}

// The fixture reuses the list file and the leak check of FieldTables and adds a full case record.
class CaseTables : public FieldTables {
 protected:
  // The two parameters drive the branches under test: "01" in featured turns the second table on
  // and "00" leaves it off, and an empty lawyer removes that cell. The other values are the same
  // in both tests, so the section's data is present even when it must not show.
  void AddCase(std::int32_t gid, std::string_view featured, std::string_view lawyer) {
    AppendFields("fnln", {{"唯一标志", std::to_string(gid)}, {"案例标题", "张某盗窃案"}, {"类别", "#001002#"},
                          {"案件字号", "(2005)某刑终字第1号"}, {"审理法官", "张三, 李四"}, {"文书性质", "#01#"},
                          {"终审法院", "#0101#"}, {"审理程序", "#02#"}, {"代理人", lawyer},
                          {"精选案例", featured}, {"争论焦点", "是否构成盗窃"}, {"判定罪名", "#05#"},
                          {"刑罚", "有期徒刑一年"}, {"附带民事赔偿", "#01#"}, {"刑罚影响因素", "自首/退赃"},
                          {"法条依据", "中华人民共和国刑法#1234#264#1\n某规定#77#0#0"},
                          {"全文", "<p class=\"a\">要点\\一</p><br>正文"}});
  }
};

// The cause code 001002 is shown as a path, first 001 and then 001002, each with its own link. The
// judges are split at the comma and joined again with a full-width one; the space after the comma
// stays with the second name.
TEST_F(CaseTables, CaseFieldsUseTheirRenderersAndLabels) {
  AddCase(kCase, "00", "");
  const std::string html = Table("fnln", kCase);
  EXPECT_EQ(html, CaseFieldTable(ext(), "fnln", kCase));
  EXPECT_TRUE(html.starts_with(std::string(kFieldTableOpen) + std::string(kRowA) +
                               Cell("案例标题", "张某盗窃案", true) + "</TR>\r\n" + std::string(kRowB) +
                               Cell("案　　由", Link("fnln", "sort_id", "001", "刑事") + " -> " +
                                                    Link("fnln", "sort_id", "001002", "盗窃"),
                                    true) +
                               "</TR>\r\n"))
      << html;
  EXPECT_NE(html.find(Cell("审理法官", Link("fnln", "SLFG", "张三", "张三") + "，" +
                                           Link("fnln", "SLFG", "%20李四", " 李四"))),
            std::string::npos)
      << html;
  EXPECT_NE(html.find(Cell("审理法院", Link("fnln", "fcourt_id", "0101", "某市中级人民法院"))), std::string::npos);
  // The lawyer cell is left out when empty, while the law firm cell beside it keeps its label
  // without a value.
  EXPECT_EQ(html.find("代理律师"), std::string::npos) << "an empty DLR is skipped";
  EXPECT_NE(html.find("【代理律所】"), std::string::npos);
  EXPECT_EQ(Count(html, "<TABLE "), 1u) << "not featured: no second table";
  EXPECT_EQ(CaseFieldTable(ext(), "chl", kCase), "");
}

// Each line of the legal basis is split at "#". "中华人民共和国刑法#1234#264#1" gives the article in the
// link text and a second link to its explanation; "某规定#77#0#0", with zeros, gives the name alone.
// The slash between circumstances becomes a full-width space, and the summary is the opening
// paragraph of the full text, without what follows it.
TEST_F(CaseTables, FeaturedCaseHasItsSection) {
  AddCase(kCase, "01", "王律师");
  const std::string html = Table("fnln", kCase);
  EXPECT_NE(html.find(Cell("代理律师", Link("fnln", "DLR", "王律师", "王律师"))), std::string::npos) << html;
  const std::string dot = "<td width=\"2%\" align=center valign=top>·</td>\r\n";
  const std::string section =
      std::string(kFieldTableOpen) +
      "<TR class=\"left-beijing\"><td colspan=\"3\">【争论焦点】</td></TR>\r\n"
      "<TR class=\"top-td5\"><td colspan=\"3\">是否构成盗窃</td></TR>\r\n"
      "<TR class=\"left-beijing\"><td colspan=\"3\">【摘　　要】</td></TR>\r\n"
      "<TR class=\"top-td5\"><td colspan=\"3\"><p class=\"a\">要点\\一</p></td></TR>\r\n"
      "<TR class=\"left-beijing\"><td colspan=\"3\">【判决结果】</td></TR>\r\n"
      "<TR class=\"top-td5\">\r\n" + dot + "<td width=\"13%\" valign=top>判定罪名：</td>\r\n"
      "<td width=\"85%\" align=left>" + Link("fnln", "PDZM_ID", "05", "盗窃罪") + "</td>\r\n</TR>\r\n"
      "<TR class=\"top-td5\">\r\n" + dot + "<td width=\"13%\" valign=top>刑　　罚：</td>\r\n"
      "<td width=\"85%\" align=left>有期徒刑一年</td>\r\n</TR>\r\n"
      "<TR class=\"top-td5\">\r\n" + dot + "<td width=\"13%\" valign=top>民事赔偿：</td>\r\n"
      "<td width=\"85%\" align=left>是</td>\r\n</TR>\r\n"
      "<TR class=\"left-beijing\"><td width=\"50%\" colspan=\"3\">【罪刑情节】</td></TR>\r\n"
      "<TR class=\"top-td5\">\r\n" + dot + "<td width=\"98%\" colspan=\"2\" align=left>自首　退赃</td>\r\n</TR>\r\n"
      "<TR class=\"left-beijing\"><td colspan=\"3\">【法条依据】</td></TR>\r\n"
      "<TR class=\"top-td5\">\r\n<td width=\"2%\" align=center valign=top>　</td>\r\n"
      "<td width=\"98%\" colspan=\"2\" align=left>"
      "<a href=javascript:SLC(1234,264)>中华人民共和国刑法　第264条</a>"
      "　　<a href=javascript:SFLC2(1234,264,8,0)>【条文释义】</a><br>"
      "<a href=javascript:SLC(77,0)>某规定</a></td>\r\n</TR>\r\n"
      "</TABLE>\r\n";
  // The first table starts at offset 0, so searching from 1 finds the second.
  const std::size_t second = html.find(kFieldTableOpen, 1);
  // The test must stop here if there is no second table, since substr throws on npos.
  ASSERT_NE(second, std::string::npos) << html;
  // The comparison runs to the end of the html, so nothing may follow the section.
  EXPECT_EQ(html.substr(second), section);
}

}  // namespace
}  // namespace lawsearch::record
