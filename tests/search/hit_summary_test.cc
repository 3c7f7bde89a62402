// Passages around the marked keywords of a record text: the boundary marks on either
// side, the windows cut between whole GBK characters and outside tags, the passage
// count, and the marks at the very start of a text.
#include "search/hit_summary.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "record/keyword_marker.h"
#include "text/gbk.h"

namespace lawsearch::search {
namespace {

constexpr std::string_view kOpen = "<font color=#ff0000>";
constexpr std::string_view kClose = "</font>";

std::string Mark(std::string_view keyword) { return std::string(kOpen) + std::string(keyword) + std::string(kClose); }

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The keyword marker's form of occurrence n of the first keyword.
std::string AnchoredMark(int n, std::string_view keyword) {
  return "<a name=m_font_" + std::to_string(n) + "></a><a href=#m_font_" + std::to_string(n + 1) + ">" + Mark(keyword) +
         "</a>";
}

TEST(HitSummary, OnePassagePerMarkFarApartUpToTheCount) {
  const std::string text = Repeat(Repeat("条文", 200) + "。前文" + Mark("合同") + "后文。", 5);
  const std::string passage = "...前文" + Mark("合同") + "后文。 ";
  EXPECT_EQ(BuildHitSummary(text, 2, kOpen), Repeat(passage, 2));
  EXPECT_EQ(BuildHitSummary(text, 5, kOpen), Repeat(passage, 5));
  EXPECT_EQ(BuildHitSummary(text, 9, kOpen), Repeat(passage, 5));
}

TEST(HitSummary, AMarkInsideAPassageStartsNoPassageOfItsOwn) {
  // Both marks in one sentence: the first passage takes the second mark along.
  EXPECT_EQ(BuildHitSummary("前文" + Mark("甲") + "中间" + Mark("乙") + "后文。", 2, kOpen),
            "...前文" + Mark("甲") + "中间" + Mark("乙") + "后文。 ");
  // Without a full stop a comma ends the first passage; the next one starts right after
  // that comma.
  EXPECT_EQ(BuildHitSummary("前文" + Mark("甲") + "，中间" + Mark("乙") + "后文", 2, kOpen),
            "...前文" + Mark("甲") + " ...中间" + Mark("乙") + "后文 ");
}

TEST(HitSummary, BoundaryMarksOnEitherSide) {
  struct Case {
    std::string before, after, passage;
  } cases[] = {
      // left: after the last mark of the first kind found, in the order 。 <br> ， 、 　 >
      {"头。前", "。", "...前" + Mark("甲") + "。 "},
      {"头<br>前", "。", "...前" + Mark("甲") + "。 "},
      {"头，前", "。", "...前" + Mark("甲") + "。 "},
      {"头、前", "。", "...前" + Mark("甲") + "。 "},
      {"头　前", "。", "...前" + Mark("甲") + "。 "},
      {"<p>前", "。", "...前" + Mark("甲") + "。 "},
      {"头。中，前", "。", "...中，前" + Mark("甲") + "。 "},
      // none of them: from the first Chinese character
      {"ab1前文", "。", "...前文" + Mark("甲") + "。 "},
      {"ab1", "。", "..." + Mark("甲") + "。 "},
      // right: up to and with the first full stop, else up to the first <br> ， 、 　
      {"前", "后。尾", "...前" + Mark("甲") + "后。 "},
      {"前", "后，尾。更", "...前" + Mark("甲") + "后，尾。 "},
      {"前", "后<br>尾", "...前" + Mark("甲") + "后 "},
      {"前", "后，尾", "...前" + Mark("甲") + "后 "},
      {"前", "后、尾", "...前" + Mark("甲") + "后 "},
      {"前", "后　尾", "...前" + Mark("甲") + "后 "},
      {"前", "后尾", "...前" + Mark("甲") + "后尾 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildHitSummary(c.before + Mark("甲") + c.after, 1, kOpen), c.passage) << c.before << "|" << c.after;
  }
}

TEST(HitSummary, MultiByteMarksCountOnlyOnWholeCharacters) {
  // 场ａ holds the bytes of 。 across its two characters, 场《 those of 　.
  struct Case {
    std::string text, passage;
  } cases[] = {
      {"前文场ａ后" + Mark("甲") + "，", "...前文场ａ后" + Mark("甲") + " "},
      {Mark("甲") + "场ａ尾，更多", "..." + Mark("甲") + "场ａ尾 "},
      {Mark("甲") + "市场《价格》结尾", "..." + Mark("甲") + "市场《价格》结尾 "},
      {"市场《价格》" + Mark("甲") + "。", "...市场《价格》" + Mark("甲") + "。 "},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildHitSummary(c.text, 1, kOpen), c.passage) << c.text;
}

TEST(HitSummary, AMarkAtTheFirstByteGetsItsPassage) {
  EXPECT_EQ(BuildHitSummary(Mark("合同") + "后文。其他", 3, kOpen), "..." + Mark("合同") + "后文。 ");
}

TEST(HitSummary, EmptyWithoutMarksOrPassages) {
  const std::string marked = "前文" + Mark("甲") + "。";
  EXPECT_EQ(BuildHitSummary("前文甲。没有标记", 3, kOpen), "");
  EXPECT_EQ(BuildHitSummary("", 3, kOpen), "");
  EXPECT_EQ(BuildHitSummary(marked, 0, kOpen), "");
  EXPECT_EQ(BuildHitSummary(marked, -4, kOpen), "");
  EXPECT_EQ(BuildHitSummary(marked, 3, ""), "");
}

TEST(HitSummary, PassageCountsAbove127AreTakenAs127) {
  const std::string text = Repeat(Mark("甲") + "。", 200);
  const std::string passage = "..." + Mark("甲") + "。 ";
  EXPECT_EQ(BuildHitSummary(text, 127, kOpen), Repeat(passage, 127));
  EXPECT_EQ(BuildHitSummary(text, 128, kOpen), Repeat(passage, 127));
  EXPECT_EQ(BuildHitSummary(text, 100000, kOpen), Repeat(passage, 127));
}

TEST(HitSummary, WindowsThatSplitCharactersAtBothEdgesKeepWholeOnes) {
  // The mark is at byte 421: 300 bytes back is byte 121, the second half of a 中 (they
  // start at even bytes); 300 bytes on is byte 721, the second half of a 中 again (they
  // start at even bytes after "23").
  const std::string text =
      Repeat("中", 200) + "1" + Repeat("文", 10) + Mark("甲") + Repeat("文", 10) + "23" + Repeat("中", 200);
  ASSERT_EQ(text.find(kOpen), 421u);
  EXPECT_EQ(BuildHitSummary(text, 1, kOpen), "..." + Repeat("中", 139) + "1" + Repeat("文", 10) + Mark("甲") +
                                                 Repeat("文", 10) + "23" + Repeat("中", 124) + " ");
  // The same with characters whose second byte is ASCII (丂 is 81 40).
  const std::string low =
      Repeat("\x81\x40", 200) + "1" + Repeat("文", 10) + Mark("甲") + Repeat("文", 10) + "23" + Repeat("\x81\x40", 200);
  EXPECT_EQ(BuildHitSummary(low, 1, kOpen), "..." + Repeat("文", 10) + Mark("甲") + Repeat("文", 10) + "23" +
                                                Repeat("\x81\x40", 124) + " ");
}

TEST(HitSummary, PassagesEndOutsideTagsAndCloseWhatTheyOpen) {
  // Nothing but the mark's own link before it: the passage starts at the mark, without
  // the start of that link, so it leaves out the link's end.
  const std::string head = "前文" + AnchoredMark(0, "甲");
  const std::size_t hit = head.find(kOpen);
  ASSERT_EQ(hit, 43u);
  const std::string next_link = "<a name=m_font_1></a><a href=#m_font_2>";

  // The window ends inside the next mark's opening tag: the passage stops before that
  // tag and closes the link it opened; the next passage starts with that mark.
  std::string text = head + Repeat("文", 110) + AnchoredMark(1, "乙") + "后文。";
  std::size_t cut = text.find(kOpen, hit + 1);
  ASSERT_LT(cut, hit + kPassageWindow);
  ASSERT_GT(cut + kOpen.size(), hit + kPassageWindow);
  EXPECT_EQ(BuildHitSummary(text, 2, kOpen),
            "..." + Mark("甲") + Repeat("文", 110) + next_link + "</a> ..." + Mark("乙") + "后文。 ");

  // The window ends inside the next mark's closing tag: the highlight and the link are
  // closed.
  text = head + Repeat("文", 101) + AnchoredMark(1, "乙") + "后文。";
  cut = text.find(kClose, text.find(kOpen, hit + 1));
  ASSERT_LT(cut, hit + kPassageWindow);
  ASSERT_GT(cut + kClose.size(), hit + kPassageWindow);
  EXPECT_EQ(BuildHitSummary(text, 2, kOpen),
            "..." + Mark("甲") + Repeat("文", 101) + next_link + std::string(kOpen) + "乙</font></a> ");

  // A comma before the mark: the passage starts there and keeps the mark's link whole.
  text = "头，前文" + AnchoredMark(0, "甲") + "后文。";
  EXPECT_EQ(BuildHitSummary(text, 1, kOpen), "...前文" + AnchoredMark(0, "甲") + "后文。 ");
}

TEST(HitSummary, TextMarkedByTheKeywordMarker) {
  const record::MarkTags tags = record::MarkTagsForColour("");
  const std::string marked =
      record::MarkKeyword("第一条　为了规范合同，保护当事人。第二条　合同是协议。", "合同", tags, 0);
  const std::string first = "<a name=m_font_0></a><a href=#m_font_1>" + tags.open + "合同" + tags.close + "</a>";
  const std::string second = "<a name=m_font_1></a><a href=#m_font_0>" + tags.open + "合同" + tags.close + "</a>";
  ASSERT_EQ(marked, "第一条　为了规范" + first + "，保护当事人。第二条　" + second + "是协议。");
  EXPECT_EQ(BuildHitSummary(marked, 3, tags.open), "...为了规范" + first + "，保护当事人。 ..." + second + "是协议。 ");
}

TEST(HitSummary, WhiteMarksWithTheirBackgroundSpan) {
  const record::MarkTags tags = record::MarkTagsForColour("FFFFFF");
  ASSERT_NE(tags.open.find("<span"), std::string::npos);
  const std::string text = "前文" + tags.open + "甲" + tags.close + "后文。";
  EXPECT_EQ(BuildHitSummary(text, 1, tags.open), "...前文" + tags.open + "甲" + tags.close + "后文。 ");
  // Cut inside the mark: both the span and the font are closed.
  const std::string cut = "前文" + tags.open + Repeat("甲", 200) + tags.close;
  EXPECT_EQ(BuildHitSummary(cut, 1, tags.open),
            "...前文" + tags.open + Repeat("甲", (kPassageWindow - tags.open.size()) / 2) + tags.close + " ");
}

// Random texts of distinct characters of every GBK range, with ASCII, sentence marks
// and keyword marks between them: every passage is a piece of the text that starts and
// ends between whole characters (at most with the closing tag of a mark it cut).
TEST(HitSummary, RandomTextsNeverSplitACharacter) {
  std::mt19937 random(5302);
  const std::string pieces[] = {"。", "，", "、", "　", "<br>", "1", "x", Mark("甲")};
  int code = 0;
  auto next_char = [&code] {
    // The double-byte characters in order: lead 81-FE, trail 40-7E and 80-FE.
    int lead = 0x81 + (code / 190) % 126;
    int trail = code % 190;
    trail = trail < 63 ? 0x40 + trail : 0x80 + (trail - 63);
    ++code;
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
  };
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(1, 1500)(random);
    // From texts full of marks to texts where the windows end between characters.
    const int spread = std::uniform_int_distribution<int>(10, 400)(random);
    while (static_cast<int>(text.size()) < length) {
      int pick = std::uniform_int_distribution<int>(0, spread)(random);
      text += pick < static_cast<int>(std::size(pieces)) ? pieces[pick] : next_char();
    }
    const int count = std::uniform_int_distribution<int>(1, 6)(random);
    const std::string summary = BuildHitSummary(text, count, kOpen);
    ASSERT_EQ(text::WholeChars(summary), summary) << text;

    int passages = 0;
    for (std::size_t at = 0; at < summary.size();) {
      ASSERT_EQ(summary.compare(at, 3, "..."), 0) << summary;
      std::size_t end = summary.find(" ...", at + 3);
      if (end == std::string::npos) end = summary.size() - 1;
      std::string passage = summary.substr(at + 3, end - at - 3);
      std::size_t found = text.find(passage);
      if (found == std::string::npos && passage.ends_with(kClose)) {
        passage.resize(passage.size() - kClose.size());
        found = text.find(passage);
      }
      ASSERT_NE(found, std::string::npos) << "passage: " << passage << "\ntext: " << text;
      EXPECT_TRUE(text::IsCharBoundary(text, found)) << passage;
      EXPECT_TRUE(text::IsCharBoundary(text, found + passage.size())) << passage;
      EXPECT_NE(passage.find(kOpen), std::string::npos) << passage;
      ++passages;
      at = end + 1;
    }
    EXPECT_LE(passages, count);
  }
}

}  // namespace
}  // namespace lawsearch::search
