// Keyword marks: anchors and links by keyword number, the last link bent back to the
// first, and only whole characters outside tags marked.
#include "record/keyword_marker.h"

#include <gtest/gtest.h>

#include "marks.h"

namespace lawsearch::record {
namespace {

using testing::Mark;

// These equal the default tags of Mark(), so expected texts can leave them out; with other tags,
// Mark() would need them passed in.
const MarkTags kRed{"<font color=#ff0000>", "</font>"};

// Mark() takes the keyword number, the occurrence and the occurrence it links to. Three hits
// therefore link 0 to 1, 1 to 2 and 2 back to 0, and a single hit links to itself.
TEST(KeywordMarker, MarksEveryOccurrenceAndBendsTheLastLinkBack) {
  struct Case {
    const char* name;
    std::string text;
    std::string keyword;
    int k;
    std::string marked;
  };
  // Matching goes on after the end of a hit, so aaaa holds aa at bytes 0 and 2, not at 1. In x<b>y
  // x<y the first x< would swallow the start of a tag and is passed over; the second < opens no
  // tag, so that hit becomes number 0.
  const Case cases[] = {
      {"a text starting with the keyword", "合同法规定合同", "合同", 0,
       Mark("合同", 0, 0, 1) + "法规定" + Mark("合同", 0, 1, 0)},
      {"three occurrences", "甲合同乙合同丙合同丁", "合同", 0,
       "甲" + Mark("合同", 0, 0, 1) + "乙" + Mark("合同", 0, 1, 2) + "丙" + Mark("合同", 0, 2, 0) + "丁"},
      {"one occurrence links to itself", "违约责任", "违约", 0, Mark("违约", 0, 0, 0) + "责任"},
      {"a later keyword", "合同合同", "合同", 3,
       "<a name=m_3_0></a><a href=#m_3_1><font color=#ff0000>合同</font></a>"
       "<a name=m_3_1></a><a href=#m_3_0><font color=#ff0000>合同</font></a>"},
      {"a single Chinese character", "法与法", "法", 2, Mark("法", 2, 0, 1) + "与" + Mark("法", 2, 1, 0)},
      {"no overlap", "aaaa", "aa", 0, Mark("aa", 0, 0, 1) + Mark("aa", 0, 1, 0)},
      {"no occurrence", "合同法", "违约", 0, "合同法"},
      {"empty keyword", "合同法", "", 0, "合同法"},
      {"empty text", "", "合同", 0, ""},
      // 场 and 、 hold the bytes of the full-width space between them.
      {"bytes across two characters", "市场、价格", "　", 0, "市场、价格"},
      {"whole characters only", "市场、价格　", "　", 0, "市场、价格" + Mark("　", 0, 0, 0)},
      {"the text's own tags", "<a href=合同.htm title=\"合同\">合同</a><br>合同", "合同", 0,
       "<a href=合同.htm title=\"合同\">" + Mark("合同", 0, 0, 1) + "</a><br>" + Mark("合同", 0, 1, 0)},
      {"a keyword that is a tag name", "<font size=2>font</font>", "font", 1,
       "<font size=2>" + Mark("font", 1, 0, 0) + "</font>"},
      {"a < that opens no tag", "1<2合同", "合同", 0, "1<2" + Mark("合同", 0, 0, 0)},
      {"a tag never closed is text", "a <b 合同", "合同", 0, "a <b " + Mark("合同", 0, 0, 0)},
      {"several occurrences in one tag", "<img alt=合同合同 title=合同>合同", "合同", 0,
       "<img alt=合同合同 title=合同>" + Mark("合同", 0, 0, 0)},
      {"a keyword that would take in a tag's start", "x<b>y x<y", "x<", 0, "x<b>y " + Mark("x<", 0, 0, 0) + "y"},
      {"a keyword with a > of the text", "a>b <i>a>b</i>", "a>b", 0,
       Mark("a>b", 0, 0, 1) + " <i>" + Mark("a>b", 0, 1, 0) + "</i>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkKeyword(c.text, c.keyword, kRed, c.k), c.marked) << c.name;
  }
}

// Keywords are marked one after another over the same growing text, so each pass meets the
// anchors, links and font tags that earlier passes put in and has to step over them.
TEST(KeywordMarker, ASecondKeywordLeavesTheMarksOfTheFirstAlone) {
  const std::string once = MarkKeyword("合同的font和color", "合同", kRed, 0);
  // Stops the test here if the first mark is wrong, since the later passes build on this text.
  ASSERT_EQ(once, "<a name=m_font_0></a><a href=#m_font_0><font color=#ff0000>合同</font></a>的font和color");
  // Words of the first mark's markup, marked only where the text itself has them.
  std::string twice = MarkKeyword(once, "font", kRed, 1);
  // By now the markup holds color twice, once from each earlier mark, yet only the word in the
  // text may be marked.
  twice = MarkKeyword(twice, "color", kRed, 2);
  // This keyword and the next occur only inside tags, so both passes must return the text
  // unchanged; the expected text has no marks numbered 3 or 4.
  twice = MarkKeyword(twice, "m_font_0", kRed, 3);
  twice = MarkKeyword(twice, "ff0000", kRed, 4);
  EXPECT_EQ(twice, Mark("合同", 0, 0, 0) + "的" + Mark("font", 1, 0, 0) + "和" + Mark("color", 2, 0, 0));
}

// An empty setting falls back to ff0000, and hex letters come out in lower case. White, in either
// letter case, also gets a dark background span, which has to close before the font tag.
TEST(KeywordMarker, TagsFollowTheColourSetting) {
  struct Case {
    const char* colour;
    MarkTags tags;
  };
  const Case cases[] = {
      {"", {"<font color=#ff0000>", "</font>"}},
      {"0000FF", {"<font color=#0000ff>", "</font>"}},
      {"ffffff", {"<font color=#ffffff><span style=\"background-color: #000080\">", "</span></font>"}},
      {"FFFFFF", {"<font color=#ffffff><span style=\"background-color: #000080\">", "</span></font>"}},
  };
  for (const Case& c : cases) {
    MarkTags tags = MarkTagsForColour(c.colour);
    EXPECT_EQ(tags.open, c.tags.open) << c.colour;
    EXPECT_EQ(tags.close, c.tags.close) << c.colour;
  }
}

}  // namespace
}  // namespace lawsearch::record
