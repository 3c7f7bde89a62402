// The line tests that place the pieces of a law: date lines, headings, signer lines.
#include "export/word_text.h"

#include <gtest/gtest.h>

namespace lawsearch::exporting {
namespace {

TEST(WordLineTests, DateLines) {
  struct Case {
    const char* line;
    bool date;
  } cases[] = {
      {"2020年5月28日", true},
      {"\n　　二〇二〇年五月二日</p>", true},  // nine characters, 18 bytes
      {"二〇二〇年五月二日星期三修订", false},  // 28 bytes
      {"年5月28日", false},                    // 年 at the very start
      {"2020年5月", false},
      {"中华人民共和国主席令", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDateLine(c.line), c.date) << c.line;
}

TEST(WordLineTests, Headings) {
  struct Case {
    const char* text;
    bool heading;
  } cases[] = {
      {"\n第一章　总则", true},
      {"第十二条　", true},
      {"第二次会议通过", false},
      {"第一百二十三万四千章", false},  // 10 bytes and more between 第 and 章
      {"第章", false},
      {"目录", true},
      {"（2020年通过）", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHeading(c.text), c.heading) << c.text;
}

TEST(WordLineTests, SignerLinesAndIndents) {
  const std::string signers = "第二次全体会议主席团,中央军事委员会主席江泽民";
  EXPECT_TRUE(IsSignerLine("\n　　中央军事委员会主席　江泽民", signers));
  EXPECT_TRUE(IsSignerLine("主席团", signers));
  EXPECT_FALSE(IsSignerLine("　　", signers));
  EXPECT_FALSE(IsSignerLine("国务院总理", signers));
  EXPECT_EQ(LeadingIndent("　 　甲"), 6u);
  EXPECT_EQ(LeadingIndent("甲　"), 0u);
}

TEST(WordLineTests, WideSpacesAreWholeCharacters) {
  // 场 ends in the byte A1 and 。 starts with it: no full-width space lies between.
  EXPECT_EQ(Without("市场。", {kWideSpace}), "市场。");
  EXPECT_EQ(TrimRightWide("市场。"), "市场。");
  EXPECT_EQ(TrimRightWide("市场　 "), "市场");
  EXPECT_EQ(SingleWideSpaces("场。　　　甲"), "场。　甲");
}

}  // namespace
}  // namespace lawsearch::exporting
