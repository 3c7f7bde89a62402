// A record's hit summary as the result list writes it.
#include "search/summary_markup.h"

#include <gtest/gtest.h>

#include "record/keyword_marker.h"
#include "search/hit_summary.h"
#include "support/installation.h"

namespace lawsearch::search {
namespace {

using test_support::TempDir;
using test_support::WriteBytes;

// The table below spells this tag out literally, so the two must stay byte for byte the same for a
// mark to be recognised.
constexpr std::string_view kOpen = "<font color=#ff0000>";
constexpr std::string_view kClose = "</font>";

class SummaryMarkup : public ::testing::Test {
 protected:
  // Each call writes the filter file first, so the conversion works with the caller's pairs; an
  // empty string still leaves a file in place, unlike the missing file tested further down.
  std::string Convert(std::string_view summary, const std::string& filter_file) {
    WriteBytes(path_, filter_file);
    return ConvertSummaryMarkup(summary, kOpen, kClose, path_.string());
  }
  TempDir dir_;
  // Built from dir_, which must stay declared above it because members are initialised in
  // declaration order.
  std::filesystem::path path_ = dir_.path() / "weblaw" / "filter.txt";
};

// A filter file lists pairs, the opening text on one line and the closing text on the next; both
// go, with whatever lies between, so 【注】说明【/注】 vanishes whole. Each line end byte turns into one
// blank, which makes two of \r\n, while full-width spaces are dropped.
TEST_F(SummaryMarkup, MarksBecomeTheListStyleAndTheFilterFileApplies) {
  struct Case {
    const char* name;
    std::string filter, summary, converted;
  } cases[] = {
      {"marks", "", "...前<font color=#ff0000>甲</font>后。 ", "...前<font class=font_key>甲</font>后。 "},
      {"filter pairs", "【注】\n【/注】\n", "...前【注】说明【/注】<font color=#ff0000>甲</font>。 ",
       "...前<font class=font_key>甲</font>。 "},
      // A filter of the text's own font tags leaves the marks alone.
      {"font filter", "<font\n>\n", "...<font face=x>前<font color=#ff0000>甲</font>。 ",
       "...前<font class=font_key>甲</font>。 "},
      {"line ends", "", "...前\r\n后<font color=#ff0000>甲</font>\n。 ", "...前  后<font class=font_key>甲</font> 。 "},
      {"full-width spaces", "", "...　前　<font color=#ff0000>甲</font>。 ", "...前<font class=font_key>甲</font>。 "},
      // 场《 holds the bytes of a full-width space across its two characters.
      {"no full-width space across characters", "", "...市场《价格》<font color=#ff0000>甲</font> ",
       "...市场《价格》<font class=font_key>甲</font> "},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.summary, c.filter), c.converted) << c.name;
}

// Nothing writes none.txt. The mark is still converted and the full-width space still removed, so
// only the filter step depends on the file.
TEST_F(SummaryMarkup, MissingFilterFileChangesNothingElse) {
  EXPECT_EQ(ConvertSummaryMarkup("...前<font color=#ff0000>甲</font>　后 ", kOpen, kClose,
                                 (dir_.path() / "none.txt").string()),
            "...前<font class=font_key>甲</font>后 ");
}

// The same tag pair goes into the text and into the converter, and nothing of the opening or
// closing tag may survive around the new mark.
TEST_F(SummaryMarkup, WhiteMarksLoseTheirBackgroundSpan) {
  const record::MarkTags tags = record::MarkTagsForColour("ffffff");
  WriteBytes(path_, "");
  EXPECT_EQ(ConvertSummaryMarkup("...前" + tags.open + "甲" + tags.close + "后 ", tags.open, tags.close, path_.string()),
            "...前<font class=font_key>甲</font>后 ");
}

// The three numbers fill the brackets in order. One blank is added on each side, so a summary that
// already ends in a blank ends in two, and an empty one becomes two blanks.
TEST(SummaryLine, WritesTheEscapedSummaryBetweenBlanks) {
  EXPECT_EQ(SummaryLine(0, 2, 5, "...他说\"合同\"无效。 "),
            "m_ZaiYaoContent[0][2][5] = new Array(\" ...他说\\\"合同\\\"无效。  \");\r\n");
  EXPECT_EQ(SummaryLine(1, 0, 0, ""), "m_ZaiYaoContent[1][0][0] = new Array(\"  \");\r\n");
  // The list's closing tag is written so that it cannot end the script element.
  EXPECT_EQ(SummaryLine(0, 0, 0, "<font class=font_key>甲</font>"),
            "m_ZaiYaoContent[0][0][0] = new Array(\" <font class=font_key>甲<\\/font> \");\r\n");
}

// The summary starts after the 。 before the mark and stops at the next one, so 前言 and 其余 are
// dropped; quotes and the closing tag are escaped only in the last step.
TEST_F(SummaryMarkup, FromMarkedTextToScriptLine) {
  const std::string text = "前言。他说\"" + std::string(kOpen) + "合同" + std::string(kClose) + "\"无效。其余";
  WriteBytes(path_, "");
  const std::string summary = BuildHitSummary(text, 3, kOpen);
  EXPECT_EQ(SummaryLine(0, 0, 0, ConvertSummaryMarkup(summary, kOpen, kClose, path_.string())),
            "m_ZaiYaoContent[0][0][0] = new Array(\" ...他说\\\"<font class=font_key>合同<\\/font>\\\"无效。  \");\r\n");
}

}  // namespace
}  // namespace lawsearch::search
