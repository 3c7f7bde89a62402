// The material of a law article and the table of contents of an interpretation work,
// over the real engine with small jin, his, syitem, sychapter and sylinklaw tables: what
// each builder writes and counts, the join pattern, the rows of five, and that every
// result set is released, whatever was found.
#include "record/article_material.h"

#include <gtest/gtest.h>

#include <string>

#include "record/interpretation_contents.h"
#include "search/result_engine.h"

namespace lawsearch::record {
namespace {

// The tests seed the tables row by row, call a builder and compare its html and count with exact
// values. A law reaches its interpretation work through a sylinklaw row, and the work's items and
// chapters name the work in TGid, so the helpers here must agree on kLaw and kWork. Guides and
// history rows instead carry the law and article inside a join field. The tables are read again at
// each call, so a row counts for the calls made after it is appended. The tests end their checks
// with open_results(), which must be zero after empty and failed searches too.
constexpr std::int32_t kLaw = 5;
constexpr std::int32_t kWork = 838860900;  // the work's Gid, as its items name it in TGid

class ArticleMaterialTest : public search::testing::ResultEngine {
 protected:
  void SetUp() override { Open({"chl", "jin", "his", "syitem", "sychapter", "sylinklaw"}); }

  // The join field goes in exactly as given, so a test can write near misses as well as matches.
  void Guide(std::string_view gid, std::string_view joins, std::string_view text) {
    AppendFields("jin", {{"唯一标志", gid}, {"NAME", "指南"}, {"GIDTIAOJOIN", joins}, {"全文", text}});
  }
  // Both texts carry "@@", which the builders must take out: "第2条@@ 条文" is expected back as "第2条
  // 条文".
  void Item(int gid, int chapter, int article, std::string_view title = "第一章") {
    AppendFields("syitem", {{"唯一标志", std::to_string(gid)},
                            {"TGid", std::to_string(kWork)},
                            {"ChapterNum", std::to_string(chapter)},
                            {"ItemNum", std::to_string(article)},
                            {"Name", "合同法释义"},
                            {"CTitle", title},
                            {"ItemContent", "第" + std::to_string(article) + "条@@ 条文"},
                            {"全文", "释义@@正文" + std::to_string(article)}});
  }
  // Without this row the items and chapters of the work cannot be reached from the law, though
  // InterpretationContents, which takes the work's number, needs no such row.
  void LinkWork() {
    AppendFields("sylinklaw", {{"SYGid", std::to_string(kWork)}, {"LawGid", std::to_string(kLaw)}, {"LawDate", "1999.03.15"}});
  }
  const frame::EngineConnection& connection() { return ext().m_engine; }
  // An empty library leaves the choice of table to the builder. Article 0 is passed where the
  // whole work is asked for and no single article matters.
  ArticleRef Ref(int article, std::string_view library = "") { return {.library = library, .law_gid = kLaw, .article = article}; }
};

// The pattern for law 5, article 3 is "@5#3@". Its closing sign keeps out "@5#30@" and its opening
// sign keeps out "@15#3@", so three of the five rows match.
TEST_F(ArticleMaterialTest, GuidesOfTheArticleJoinedByRules) {
  Guide("3", "@5#3@", "甲指南");
  Guide("4", "@9#1@@5#3@", "乙指南");  // a second pair in the same field
  Guide("6", "@5#3@", std::string(3000, 'x') + "丙指南");  // longer than one read
  Guide("7", "@5#30@", "第三十条的");
  Guide("8", "@15#3@", "另一部法的");

  const Material guides = PracticeGuides(connection(), Ref(3));
  EXPECT_EQ(guides.count, 3);
  // A plain truth check with the size as its message keeps a failure from printing more than 3000
  // bytes of filler.
  EXPECT_TRUE(guides.html == "甲指南<hr size=1>乙指南<hr size=1>" + std::string(3000, 'x') + "丙指南")
      << guides.html.size() << " bytes";
  EXPECT_EQ(PracticeGuides(connection(), Ref(3, "jin")).html, guides.html) << "jin named or not";

  const Material none = PracticeGuides(connection(), Ref(4));
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.html, "");
  // A search that fails looks the same to the caller as one that finds nothing: count 0.
  EXPECT_EQ(PracticeGuides(connection(), Ref(3, "nosuchtable")).count, 0) << "a failed search";
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ArticleMaterialTest, HistoryCountsThePairsAndPutsVersionsOnLines) {
  // One row holds two pairs, and both are counted though just the first names article 3, so the
  // count is 2 from a single record. The "#@" between the versions becomes the line break.
  AppendFields("his", {{"ID", "1"}, {"GIDTIAOJOIN", "@5#3@@2#4@"}, {"LINKCONTENT", "旧的第四条#@新的第三条"}});
  AppendFields("his", {{"ID", "2"}, {"GIDTIAOJOIN", "@5#7@"}, {"LINKCONTENT", "别的"}});

  const Material history = RevisionHistory(connection(), Ref(3));
  EXPECT_EQ(history.count, 2);
  EXPECT_EQ(history.html, "旧的第四条<br>新的第三条");
  EXPECT_EQ(RevisionHistory(connection(), Ref(8)).count, 0);
  EXPECT_EQ(engine_.open_results(), 0u);
}

// Items 1 to 3 fall in chapter 1 and item 4 in chapter 2, which makes the count 4 while the table
// shows two links.
TEST_F(ArticleMaterialTest, ChapterListLinksTheChaptersAndCountsTheItems) {
  LinkWork();
  for (int i = 1; i <= 4; ++i) Item(838860800 + i, i <= 3 ? 1 : 2, i);
  AppendFields("sychapter", {{"Gid", "71"}, {"TGid", std::to_string(kWork)}, {"Name", "第一章 一般规定"}, {"SortNum", "1"}});
  AppendFields("sychapter", {{"Gid", "72"}, {"TGid", std::to_string(kWork)}, {"Name", "第二章 合同的订立"}, {"SortNum", "2"}});
  // A chapter with an empty name gets no row, so 73 must be missing from the table below.
  AppendFields("sychapter", {{"Gid", "73"}, {"TGid", std::to_string(kWork)}, {"Name", ""}, {"SortNum", "3"}});

  const Material chapters = InterpretationChapters(connection(), Ref(0));
  EXPECT_EQ(chapters.count, 4) << "the interpreted articles, not the chapters";
  // Each link passes the law's number and the chapter's own Gid, not the number of the work; the
  // rows follow SortNum order.
  EXPECT_EQ(chapters.html,
            "<TABLE width=\"95%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n"
            "<TR class=\"top-td5\"><td><a href=\"javascript:SyDetail(this,'chl',5,71)\">第一章 一般规定</a></td></TR>\r\n"
            "<TR class=\"top-td5\"><td><a href=\"javascript:SyDetail(this,'chl',5,72)\">第二章 合同的订立</a></td></TR>\r\n"
            "</TABLE>");

  const Material article = ArticleInterpretation(connection(), Ref(2));
  EXPECT_EQ(article.count, 1);
  // The title is Name followed directly by CTitle, with no separator.
  EXPECT_EQ(article.html,
            "<TABLE width=\"100%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n"
            "<TR class=\"top-td5\"><td><span class=\"font_RecordAll\">释义标题</span>：合同法释义第一章</td></TR>\r\n"
            "<TR class=\"top-td5\"><td><span class=\"font_RecordAll\">法条内容</span>：<br>第2条 条文</td></TR>\r\n"
            "</TABLE><span class=\"font_RecordAll\">释义内容</span>：<br>释义正文2");
  EXPECT_EQ(ArticleInterpretation(connection(), Ref(9)).count, 0) << "an article the work does not interpret";

  // A chapter is looked up by its own Gid, so no law or sylinklaw row is involved. The seeded row
  // has no content, yet the content row is still written with its label.
  const Material chapter = InterpretationChapter(connection(), "", 72);
  EXPECT_EQ(chapter.count, 1);
  EXPECT_EQ(chapter.html,
            "<TABLE width=\"100%\" border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\">\r\n"
            "<TR class=\"top-td5\"><td><span class=\"font_RecordAll\">释义标题</span>：第二章 合同的订立</td></TR>\r\n"
            "<TR class=\"top-td5\"><td><span class=\"font_RecordAll\">释义内容</span>：<br></td></TR>\r\n"
            "</TABLE>");
  EXPECT_EQ(InterpretationChapter(connection(), "sychapter", 99).html, "");
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ArticleMaterialTest, LawWithoutAWorkHasNoInterpretation) {
  Item(838860801, 1, 1);  // items exist, but no sylinklaw row names the law
  for (const Material& m : {InterpretationChapters(connection(), Ref(0)), ArticleInterpretation(connection(), Ref(1))}) {
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.html, "");
  }
  // The same item that gave nothing above is found once the link exists, which shows that the link
  // was what was missing.
  LinkWork();  // a work without chapters: the table alone, the items counted
  const Material chapters = InterpretationChapters(connection(), Ref(0));
  EXPECT_EQ(chapters.count, 1);
  // The opening tag is followed at once by the closing one, so no row was written.
  EXPECT_TRUE(chapters.html.ends_with("\">\r\n</TABLE>")) << chapters.html;
  EXPECT_EQ(engine_.open_results(), 0u);
}

TEST_F(ArticleMaterialTest, AFailedSearchAtAnyStepGivesNothingAndLeavesNoSetOpen) {
  LinkWork();
  Item(838860801, 1, 1);
  AppendFields("sychapter", {{"Gid", "71"}, {"TGid", std::to_string(kWork)}, {"Name", "第一章"}, {"SortNum", "1"}});
  // This proves that the seeded rows give a result, so the empty answers below come from the
  // failed searches. It must pass before the loops mean anything.
  ASSERT_EQ(InterpretationChapters(connection(), Ref(0)).count, 1);
  // The chapter list searches sylinklaw, syitem and sychapter; one article, sylinklaw and syitem.
  for (int failing = 1; failing <= 3; ++failing) {
    // fail_search takes the running number of a search, not an offset. With 10 searches done,
    // failing = 2 makes number 12 fail, the second one of the next call.
    engine_.fail_search = engine_.searches() + failing;
    const Material m = InterpretationChapters(connection(), Ref(0));
    EXPECT_EQ(m.count, 0) << "search " << failing;
    EXPECT_EQ(m.html, "") << "search " << failing;
    EXPECT_EQ(engine_.open_results(), 0u) << "search " << failing;
  }
  // The second failure comes after the work was found, so a set from the first search must be
  // released on that way out too.
  for (int failing = 1; failing <= 2; ++failing) {
    engine_.fail_search = engine_.searches() + failing;
    EXPECT_EQ(ArticleInterpretation(connection(), Ref(1)).html, "") << "search " << failing;
    EXPECT_EQ(engine_.open_results(), 0u) << "search " << failing;
  }
  // Zero switches the failure off, and the last call shows that the engine and the data still
  // work.
  engine_.fail_search = 0;
  EXPECT_EQ(ArticleInterpretation(connection(), Ref(1)).count, 1);
}

// Seven items in chapter 1 make a row of five and a row of two with three pads; three items in
// chapter 2 make one row with two pads. Each chapter has its own table, so a row never mixes
// chapters.
TEST_F(ArticleMaterialTest, ContentsPutFiveLinksToARowAndPadTheLast) {
  for (int i = 1; i <= 7; ++i) Item(838860800 + i, 1, i, "第一章 一般规定");
  for (int i = 8; i <= 10; ++i) Item(838860800 + i, 2, i, "第二章 订立");
  const std::string contents = InterpretationContents(ext(), "", kWork);

  auto link = [](int i) {
    return "<td width=\"20%\"><a href=\"#\" onclick=ShowSiyText(\"syitem\",\"" + std::to_string(838860800 + i) +
           "\")>·第" + std::to_string(i) + "条</a></td>\r\n";
  };
  // The same opening tag starts the title table and each chapter table.
  const std::string table = "<TABLE border=\"0\" align=\"center\" cellpadding=\"2\" cellspacing=\"0\" class=\"td3\" width=\"80%\">";
  const std::string pad = "<td width=\"20%\">&nbsp;</td>\r\n";
  std::string expected = table + "\r\n<tr><td align=\"center\" height=\"10\"></td><tr>" +
                         "<tr><td align=\"center\" class=\"biaoti\"><b>\r\n　　合同法释义\r\n</b></td><tr>\r\n</TABLE>\r\n";
  expected += table + "\r\n<tr>\r\n<td colspan=5 class=\"left-beijing\"><span class=\"font_RecordAll\">　　第一章 一般规定</span></td>\r\n</tr>\r\n";
  expected += "<tr>\r\n" + link(1) + link(2) + link(3) + link(4) + link(5) + "</tr>\r\n";
  expected += "<tr>\r\n" + link(6) + link(7) + pad + pad + pad + "</tr>\r\n</TABLE>\r\n";
  expected += table + "\r\n<tr>\r\n<td colspan=5 class=\"left-beijing\"><span class=\"font_RecordAll\">　　第二章 订立</span></td>\r\n</tr>\r\n";
  expected += "<tr>\r\n" + link(8) + link(9) + link(10) + pad + pad + "</tr>\r\n</TABLE>\r\n";
  EXPECT_EQ(contents, expected);

  // A work number that no item carries gives the fixed text for no contents instead of an empty
  // table.
  EXPECT_EQ(InterpretationContents(ext(), "syitem", 12345), kNoContents);
  EXPECT_EQ(engine_.open_results(), 0u);
}

// Five items fill the row exactly. Padding has to stop at a full row, or five blank cells would
// follow.
TEST_F(ArticleMaterialTest, ContentsFullRowIsNotPaddedAndSearchErrorIsEscaped) {
  for (int i = 1; i <= 5; ++i) Item(838860800 + i, 1, i);
  const std::string contents = InterpretationContents(ext(), "", kWork);
  EXPECT_TRUE(contents.ends_with("条</a></td>\r\n</tr>\r\n</TABLE>\r\n")) << contents;
  EXPECT_EQ(contents.find("&nbsp;"), std::string::npos);

  // The message contains a quote, both angle brackets and an ampersand, since it ends up inside a
  // quoted attribute, where a raw quote would close the value early.
  engine_.scripted_error = "表 \"syitem\" <不可用> & 坏";
  engine_.fail_search = engine_.searches() + 1;
  EXPECT_EQ(InterpretationContents(ext(), "", kWork),
            "<input type=hidden value=\"表 &quot;syitem&quot; &lt;不可用&gt; &amp; 坏\">");
  EXPECT_EQ(engine_.open_results(), 0u);
}

}  // namespace
}  // namespace lawsearch::record
