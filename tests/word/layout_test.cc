// Where the paragraphs of a text go and how each form writes them.
#include <gtest/gtest.h>

#include "export/word_analysis.h"
#include "export/word_conversion.h"
#include "support/installation.h"
#include "word/word_forms.h"

namespace lawsearch::exporting {
namespace {

using namespace testing;

// The empty second argument means that no filter file is used. Both helpers return only the
// content, so the expected strings need not repeat the page around it.
std::string Html(const std::string& text) { return HtmlContent(WordHtmlDocument(text, "")); }
std::string Xml(const std::string& text) { return XmlContent(WordXmlDocument(text, "")); }

// Even an empty body paragraph keeps its indent of two full-width spaces.
const std::string kEmptyHtml = "<p class=\"content\">　　<o:p>&nbsp;</o:p></p>\r\n";

// With no centred title paragraph the whole text is body, and the page title stays empty instead
// of borrowing the first line.
TEST(WordLayout, TextWithoutTitleIsBodyParagraphs) {
  std::string document = WordHtmlDocument("甲\n乙", "");
  EXPECT_EQ(HtmlContent(document), "<p class=\"content\">　　甲</p>\r\n<p class=\"content\">　　乙</p>\r\n");
  EXPECT_EQ(HtmlTitle(document), "");
  EXPECT_EQ(Xml("甲\n乙"), Para("　　甲") + "\r\n" + Para("　　乙") + "\r\n");
}

// Each text goes through both forms, since they differ on purpose: quoted align values, paragraph
// tags, anchors and entities are handled by the XML form only. In the first two cases the text is
// the same ten characters, 20 bytes in GBK, and the indent alone decides: 6 spaces centre it, 20
// set it right.
TEST(WordLayout, ParagraphPlacementByIndentAndBlock) {
  struct Case {
    const char* name;
    std::string text;
    std::string html;
    std::string xml;
  } cases[] = {
      {"six wide spaces and 20 bytes are centred", "      一二三四五六七八九十",
       "<p class=\"contentc\">一二三四五六七八九十</p>\r\n", Aligned("一二三四五六七八九十", "center") + "\r\n"},
      {"twenty wide spaces and 20 bytes are set right", std::string(20, ' ') + "一二三四五六七八九十",
       "<p class=\"contentr\">一二三四五六七八九十</p>\r\n", Aligned("一二三四五六七八九十", "right") + "\r\n"},
      {"every line of a right division is right", "<div align=right>甲\n          乙</div>",
       "<p class=\"contentr\">甲</p>\r\n<p class=\"contentr\">乙</p>\r\n",
       Aligned("甲", "right") + "\r\n" + Aligned("乙", "right") + "\r\n"},
      {"a quoted value aligns only in the XML form", "<div align='center'>甲</div>",
       "<p class=\"content\">　　甲</p>\r\n", Aligned("甲", "center") + "\r\n"},
      {"a line of spaces is an empty paragraph", "甲\n   \n乙",
       "<p class=\"content\">　　甲</p>\r\n" + kEmptyHtml + "<p class=\"content\">　　乙</p>\r\n",
       Para("　　甲") + "\r\n" + Para("　　") + "\r\n" + Para("　　乙") + "\r\n"},
      {"entities in the XML form only", "a&b<c>d\"e'f", "<p class=\"content\">　　a&b<c>d\"e'f</p>\r\n",
       Para("　　a&amp;b&lt;c&gt;d&quot;e&apos;f") + "\r\n"},
      {"justify is both in Word", "<div align=justify>甲</div>", "<p class=\"content\">　　甲</p>\r\n",
       Aligned("甲", "both") + "\r\n"},
      {"an alignment Word does not know is left out", "<div align=middle>甲</div>",
       "<p class=\"content\">　　甲</p>\r\n", Para("　　甲") + "\r\n"},
      {"align= after the tag is text, not the block's alignment", "<div>甲 align=right</div>",
       "<p class=\"content\">　　甲　align=right</p>\r\n", Para("　　甲　align=right") + "\r\n"},
      {"text before a tag on its line is kept", "前言<div align=center>居中</div>",
       "<p class=\"content\">　　前言</p>\r\n<p class=\"contentc\">居中</p>\r\n",
       Para("　　前言") + "\r\n" + Aligned("居中", "center") + "\r\n"},
      {"a paragraph tag is a block in the XML form", "<p class='zhang' align=center>第一章 总则</p>",
       "<p class=\"content\">　　<p　class='zhang'　align=center>第一章　总则</p>\r\n",
       Aligned("第一章　总则", "center") + "\r\n"},
      {"stored line breaks and anchors are no text in the XML form", "<a name='1'></a>第一条 甲&amp;乙。<br>",
       "<p class=\"content\">　　<a　name='1'></a>第一条　甲&amp;乙。<br></p>\r\n",
       Para("　　第一条　甲&amp;乙。") + "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Html(c.text), c.html) << c.name;
    EXPECT_EQ(Xml(c.text), c.xml) << c.name;
  }
}

// The parentheses become full-width, two bytes each, so the notes measure 64 and 104 bytes. The
// first keeps the plain subtitle style; the second gets the long style and an indent of two
// full-width spaces.
TEST(WordLayout, LongSubTitleIsJustified) {
  std::string note(60, 'x');  // with the parentheses: 64 bytes
  std::string long_note(100, 'y');
  std::string text = "<p align='center'>示例法(" + note + ")(" + long_note + ")</p>\n第一条";
  EXPECT_EQ(Html(text), "<p class=\"title\">示例法</p>\r\n<p class=\"titlein\">（" + note +
                                            "）</p>\r\n<p class=\"titlein2\">　　（" + long_note + "）</p>\r\n" +
                                            "<p class=\"titlein\"><o:p>&nbsp;</o:p></p>\r\n" +
                                            // The enacting block, empty, ends with a line feed.
                                            kEmptyHtml + "<p class=\"content\">　　第一条</p>\r\n");
  // Length decides and not position: a long note standing first gets the long style too.
  std::string first_long = "<p align='center'>示例法(" + long_note + ")</p>";
  EXPECT_EQ(Xml(first_long), MainTitle("示例法") + "\r\n" + LongSubTitle("　　（" + long_note + "）") +
                                 "\r\n\r\n" + EmptyPara() + "\r\n");
}

// All three lines have the same indent of six spaces, yet only the first is centred. The line
// naming the signer and the date below it go to the right.
TEST(WordLayout, SignerLinesOfAnEnactingOrderAreSetRight) {
  std::string text =
      "<p align='center'>示例法</p>\n"
      "      主席令\n"
      "      中央军事委员会主席 江泽民\n"
      "      2005年1月1日\n"
      "(2005年通过)\n"
      "第一条 正文";
  std::string html = Html(text);
  EXPECT_NE(html.find("<p class=\"contentc\">主席令</p>\r\n<p class=\"contentr\">中央军事委员会主席　江泽民</p>\r\n"
                      "<p class=\"contentr\">2005年1月1日</p>\r\n"),
            std::string::npos)
      << html;
}

TEST(WordLayout, RightDivisionOfAnEnactingOrder) {
  std::string text =
      "<p align='center'>示例法</p>\n"
      "<div align=right>中央军事委员会主席 江泽民\n2020年1月1日</div>\n"
      "(通过)\n"
      "第一条";
  // The right-hand division is framed by empty paragraphs of its own alignment, and those in turn
  // by ordinary empty ones.
  const std::string right_empty = "<p class=\"contentr\"><o:p>&nbsp;</o:p></p>\r\n";
  EXPECT_NE(Html(text).find(kEmptyHtml + right_empty + "<p class=\"contentr\">中央军事委员会主席　江泽民</p>\r\n" +
                            "<p class=\"contentr\">2020年1月1日</p>\r\n" + right_empty + kEmptyHtml +
                            "<p class=\"title\">（通过）</p>"),
            std::string::npos)
      << Html(text);
}

TEST(WordLayout, ParagraphsOfAnEnactingOrderAreOneRightBlock) {
  std::string text =
      "<p align='center'>示例法</p>\n"
      "<p align=right>主席令</p>\n<p>2020年1月1日</p>\n"
      "(通过)\n"
      "第一条";
  // The second paragraph has no align of its own but comes out right-aligned like the first, and a
  // single empty right paragraph closes the block.
  EXPECT_NE(Xml(text).find(EmptyPara() + "\r\n" + Aligned("主席令", "right") + "\r\n" +
                           Aligned("2020年1月1日", "right") + "\r\n" + Aligned("", "right") + "\r\n" +
                           MainTitle("（通过）")),
            std::string::npos);
  // The HTML form reads no paragraph blocks: the date stays a paragraph of its own.
  EXPECT_NE(Html(text).find(kEmptyHtml + "<p class=\"content\">　　<p　align=right>主席令</p>\r\n" +
                            "<p class=\"content\">　　2020年1月1日</p>\r\n" + kEmptyHtml + kEmptyHtml +
                            "<p class=\"title\">（通过）</p>"),
            std::string::npos);
}

// In GBK the second byte of one character and the first of the next can look like another
// character, so searches must step by whole characters. Neither form may damage the words that are
// there or produce one that is not.
TEST(WordLayout, MultiByteSearchesMatchWholeCharacters) {
  std::string text = "<p align='center'>规范市场。</p>\n第一条 市场。\n            市场。　\n";
  for (const std::string& out : {Html(text), Xml(text), WordHtmlDocument(text, "")}) {
    EXPECT_EQ(out.find("市常"), std::string::npos);
    EXPECT_NE(out.find("规范市场。"), std::string::npos);
    EXPECT_NE(out.find("第一条　市场。"), std::string::npos);
  }
  // Twelve spaces of indent centre the line, and the full-width space at its end is dropped.
  EXPECT_NE(Html(text).find("<p class=\"contentc\">市场。</p>"), std::string::npos);
}

TEST(WordLayout, ControlBytesAndInvalidGbkInTheXmlForm) {
  // Control bytes vanish, but the tab stays because XML 1.0 allows it.
  EXPECT_EQ(Xml("甲\x01\x02\t乙\x1f"), Para("　　甲\t乙") + "\r\n");
  // After the lone 0x81 the quote is kept and escaped, so only the bad byte turns into a question
  // mark. 0xFF 0x80 is no character either and gives one mark for each byte.
  EXPECT_EQ(Xml("甲\x81\"乙\xFF\x80"), Para("　　甲?&quot;乙??") + "\r\n");
}

// Text put into the template must not be scanned for markers again. Otherwise a title of
// "@CONTENT@@TITLE@" would pull in the body and itself.
TEST(WordLayout, TemplateMarkersInTheTextStayText) {
  std::string text = "<p align='center'>@CONTENT@@TITLE@</p>\n@TITLE@ @PARA@ @ptype@ <!@ENTER@!>";
  std::string html = WordHtmlDocument(text, "");
  EXPECT_EQ(HtmlTitle(html), "@CONTENT@@TITLE@");
  EXPECT_NE(HtmlContent(html).find("<p class=\"content\">　　@TITLE@　@PARA@　@ptype@　<!@ENTER@!></p>"),
            std::string::npos);
  EXPECT_NE(Xml(text).find(Para("　　@TITLE@　@PARA@　@ptype@　&lt;!@ENTER@!&gt;")), std::string::npos);
}

// A stray closing tag stands before the title. A search from the start of the text would find an
// end that lies ahead of the beginning.
TEST(WordLayout, TitleCloseIsSearchedAfterTheTitle) {
  std::string html = WordHtmlDocument("</p>\n<p align='center'>标题</p>\n正文", "");
  EXPECT_EQ(HtmlTitle(html), "标题");
}

// The note in parentheses, not the law's name, becomes the page title once there is an enacting
// block. The filter file holds one string to a line, and its blank second line must remove
// nothing.
TEST(WordLayout, NoteIsFilteredAndNamesThePage) {
  test_support::TempDir dir;
  std::string filter = (dir.path() / "filter.txt").string();
  test_support::WriteBytes(filter, "【编者注】\n\n");
  std::string text = "<p align='center'>示例法</p>\n2020年5月28日\n(2020年通过【编者注】)\n第一条";
  EXPECT_EQ(HtmlTitle(WordHtmlDocument(text, filter)), "（2020年通过）");
  EXPECT_EQ(HtmlTitle(WordHtmlDocument(text, "")), "（2020年通过【编者注】）");
}

struct Split {
  std::string head, note, body;
};

// PrepareWordText has to run first. That is why the expected parts show full-width spaces and
// parentheses where the input has narrow ones.
Split SplitOf(const std::string& text) {
  WordParts parts = AnalyseWordText(PrepareWordText(text), "");
  return {parts.head, parts.note, parts.body};
}

TEST(WordAnalysis, EnactingBlockAndNote) {
  // The date is nine characters long, 18 bytes, and is accepted as the enacting block, so the
  // parenthesised line after it becomes the note.
  Split nine = SplitOf("<p align='center'>法</p>\n二〇二〇年五月二日\n(说明)\n第一条 正文");
  EXPECT_EQ(nine.head, "\n二〇二〇年五月二日\n");
  EXPECT_EQ(nine.note, "（说明）");
  EXPECT_EQ(nine.body, "\n第一条　正文");

  // Fourteen characters, 28 bytes, are too many for a date line. Head and note stay empty and
  // everything after the title remains body.
  Split too_long = SplitOf("<p align='center'>法</p>\n二〇二〇年五月二日星期三修订\n(说明)\n第一条");
  EXPECT_EQ(too_long.head, "");
  EXPECT_EQ(too_long.note, "");
  EXPECT_EQ(too_long.body, "\n二〇二〇年五月二日星期三修订\n（说明）\n第一条");

  // A centred division holding a chapter heading is the start of the law and no note, so the date
  // above it falls back into the body.
  Split chapter = SplitOf("<p align='center'>法</p>\n2020年5月28日\n<div align=center>第一章 总则</div>\n第一条");
  EXPECT_EQ(chapter.note, "");
  EXPECT_EQ(chapter.body, "\n2020年5月28日\n<div　align=center>第一章　总则</div>\n第一条");

  // A centred division that is no chapter becomes the note whole, its tags included.
  Split division = SplitOf("<p align='center'>法</p>\n2020年5月28日\n<div align=center>公布</div>\n第一条");
  EXPECT_EQ(division.note, "<div　align=center>公布</div>");
  EXPECT_EQ(division.body, "\n第一条");

  // Indented lines are gathered into the note until the chapter heading, which opens the body with
  // its own indent intact.
  Split indented = SplitOf("<p align='center'>法</p>\n2020年5月28日\n      通过\n      公布\n      第一章 总则\n第一条");
  EXPECT_EQ(indented.note, "　　　　　　通过\n　　　　　　公布\n");
  EXPECT_EQ(indented.body, "　　　　　　第一章　总则\n第一条");
}

TEST(WordAnalysis, CentredParagraphsOfTheNoteEndWithinTheHead) {
  const std::string tag = "<p class='juzhong' align=center>";
  // Long enough to push the third centred paragraph out of the range searched for the note. The
  // note therefore ends with the second one, and the filler opens the body.
  std::string filler(1300, 'x');
  Split split = SplitOf("<p align='center'>法</p>\n2020年1月1日\n" + tag + "公告一</p>\n" + tag + "公告二</p>\n" + filler +
                        "\n" + tag + "公告三</p>\n第一条");
  EXPECT_EQ(split.note, "<p　class='juzhong'　align=center>公告一</p>\n<p　class='juzhong'　align=center>公告二</p>");
  EXPECT_TRUE(split.body.starts_with("\n" + filler));
}

// The closing tag is removed only when nothing but blank lines precedes it. After the text 甲 it is
// left where it stands.
TEST(WordAnalysis, StrayClosingTagAtTheBodyStartGoes) {
  Split split = SplitOf("<p align='center'>法</p>\n   \n</div>\n第一条");
  EXPECT_EQ(split.body, "\n第一条");
  Split kept = SplitOf("<p align='center'>法</p>\n甲</div>\n第一条");
  EXPECT_EQ(kept.body, "\n甲</div>\n第一条");
}

}  // namespace
}  // namespace lawsearch::exporting
