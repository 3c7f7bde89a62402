/*
 * Checks that a number or a date at the start of a text is read from Chinese, ASCII or full-width
 * digits, with -1 for no number and 0 for no valid date.
 */
#include "update/chinese_numeral.h"

#include <gtest/gtest.h>

namespace lawsearch::update {
namespace {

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
  // Room for ten characters, as in 1997.03.14, and the null.
  char date[11];
  EXPECT_GT(ParseLeadingDate("1997年3月14日 第八届", date), 0u);
  EXPECT_STREQ(date, "1997.03.14");
  EXPECT_GT(ParseLeadingDate("二〇二三年十二月二十九日", date), 0u);
  EXPECT_STREQ(date, "2023.12.29");
  EXPECT_EQ(ParseLeadingDate("1997年13月1日", date), 0u);
}

}  // namespace
}  // namespace lawsearch::update
