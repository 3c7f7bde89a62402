// The article cut: one article of a law text, from its anchor to the next anchor or
// chapter heading; the last article without its signature block, ending at a line end.
#include "record/article_cut.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk.h"

namespace lawsearch::record {
namespace {

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string Article(int n, std::string_view body) {
  return "<a name='" + std::to_string(n) + "'></a>" + std::string(body) + "<br>\n";
}

// True when the text ends inside a double-byte character (a lead byte without its trail).
bool EndsInHalfCharacter(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = text::CharLength(text, i);
    if (length == 1 && text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 == text.size()) return true;
    i += length;
  }
  return false;
}

TEST(CutArticle, AnArticleEndsAtTheNextAnchorOrChapterHeading) {
  const std::string law = "<p align='center'>甲法</p>\n" + Article(1, "第一条 总则。") + Article(2, "第二条 见SLC。") +
                          "<p class='zhang' align=center>第二章 合同</p>\n" + Article(3, "第三条 订立。") +
                          Article(10, "第十条 书面。") + Article(11, "第十一条 完。");
  EXPECT_EQ(CutArticle(law, 1), Article(1, "第一条 总则。"));
  EXPECT_EQ(CutArticle(law, 2), Article(2, "第二条 见SLC。")) << "the chapter heading comes first";
  EXPECT_EQ(CutArticle(law, 3), Article(3, "第三条 订立。"));
  EXPECT_EQ(CutArticle(law, 10), Article(10, "第十条 书面。"));
  for (int missing : {0, -1, 4, 100}) EXPECT_EQ(CutArticle(law, missing), "") << missing;
  EXPECT_EQ(CutArticle(Article(1, "甲"), 10), "") << "anchor 1 is no anchor 10";
  EXPECT_EQ(CutArticle(Article(1, "甲") + Article(2, "乙"), 1), Article(1, "甲")) << "anchor at the first byte";
}

TEST(CutArticle, TheLastArticleEndsAtTheLineEndAfterItsLastChineseText) {
  const std::string gap = Repeat("　", 10);
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"markup after the last line", Article(5, "第五条 施行。") + "</p>\n</div>", "<a name='5'></a>第五条 施行。<br>"},
      {"signature after ten full-width spaces",
       Article(5, "第五条 自公布之日起施行。") + gap + "全国人民代表大会<br>\n二〇〇一年",
       "<a name='5'></a>第五条 自公布之日起施行。<br>"},
      {"nine full-width spaces are no signature gap",
       Article(5, "第五条 甲。") + Repeat("　", 9) + "乙<br>\nxyz", Article(5, "第五条 甲。") + Repeat("　", 9) + "乙<br>"},
      // 场 is B3 A1 and a full-width space A1 A1: the gap found by bytes would start at the
      // trail byte of 场 and leave its lead byte alone.
      {"gap right after a character ending in A1", "<a name='5'></a>第五条 市场" + gap + "签名",
       "<a name='5'></a>第五条 市场"},
      // 丂 is 81 40: its trail byte is "@", so the last byte of 0x80 or more is its lead byte.
      {"last character with an ASCII trail byte", "<a name='5'></a>甲\x81\x40xyz", "<a name='5'></a>甲\x81\x40"},
      {"a control byte counts as not ASCII", "<a name='5'></a>甲<br>x\x05y<br>z", "<a name='5'></a>甲<br>x\x05y<br>"},
      {"no Chinese text at all", "<a name='5'></a>abc", "<a name='5'></a>abc"},
  };
  for (const Case& c : cases) {
    const std::string cut = CutArticle("<p>法</p>" + c.text, 5);
    EXPECT_EQ(cut, c.expected) << c.name;
    EXPECT_FALSE(EndsInHalfCharacter(cut)) << c.name;
  }
}

}  // namespace
}  // namespace lawsearch::record
