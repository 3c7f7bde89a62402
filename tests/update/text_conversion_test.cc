#include <gtest/gtest.h>

#include "update/chinese_numeral.h"
#include "update/gbk_convert.h"
#include "update/gbk_scan.h"
#include "update/test_text.h"

namespace lawsearch::update {
namespace {

using testing::Utf8;

TEST(Utf8ToGbk, ConvertsAndCountsWhatGbkLacks) {
  GbkText plain = Utf8ToGbk(Utf8(u8"\uFEFF第一条 合同"));
  EXPECT_EQ(plain.text, "第一条 合同");
  EXPECT_EQ(plain.replaced, 0);

  // An emoji has no GBK form; a stray continuation byte is no UTF-8.
  GbkText mixed = Utf8ToGbk(Utf8(u8"甲\U0001F600乙") + "\x80" + Utf8(u8"丙"));
  EXPECT_EQ(mixed.text, "甲" + std::string(kGbkReplacement) + "乙" + std::string(kGbkReplacement) + "丙");
  EXPECT_EQ(mixed.replaced, 2);

  // A sequence cut at the end of the text.
  GbkText cut = Utf8ToGbk(Utf8(u8"法") + "\xE6\xB3");
  EXPECT_EQ(cut.text, "法" + std::string(kGbkReplacement));
  EXPECT_EQ(cut.replaced, 1);
  EXPECT_EQ(GbkToUtf8("刑法"), Utf8(u8"刑法"));
}

TEST(GbkFind, MatchesWholeCharactersOnly) {
  // "贩" is B7 B7 and "房" is B7 BF: B7 B7 inside "宸贩" must not match across characters.
  std::string text = "\xB7\xB7";          // 贩
  std::string shifted = "a\xB7\xB7\xB7";  // 'a', then B7 B7 (贩), then a lone B7
  EXPECT_EQ(GbkFind(text, "\xB7\xB7"), 0u);
  EXPECT_EQ(GbkFind(shifted, "\xB7\xB7"), 1u);
  std::string across = "\xC9\xB7\xB7\xC9";  // two characters C9B7 B7C9: no B7B7 character
  EXPECT_EQ(GbkFind(across, "\xB7\xB7"), std::string_view::npos);
  EXPECT_EQ(TrimGbk("　 第一条　"), "第一条");
}

TEST(ParseLeadingNumber, ReadsChineseAndArabicNumerals) {
  struct Case {
    const char* text;
    long value;
  } cases[] = {
      {"一条", 1},          {"十条", 10},      {"十二", 12},         {"二十", 20},
      {"一百零五条", 105},  {"一千二百三十四", 1234}, {"二〇二三年", 2023}, {"两千", 2000},
      {"123条", 123},       {"３", 3},         {"三百一十三", 313},  {"条", -1},
  };
  for (const Case& c : cases) {
    std::size_t n = 0;
    EXPECT_EQ(ParseLeadingNumber(c.text, &n), c.value) << c.value;
  }
  char date[11];
  EXPECT_GT(ParseLeadingDate("1997年3月14日 第八届", date), 0u);
  EXPECT_STREQ(date, "1997.03.14");
  EXPECT_GT(ParseLeadingDate("二〇二三年十二月二十九日", date), 0u);
  EXPECT_STREQ(date, "2023.12.29");
  EXPECT_EQ(ParseLeadingDate("1997年13月1日", date), 0u);
}

}  // namespace
}  // namespace lawsearch::update
