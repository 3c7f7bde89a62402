/*
 * Checks reading a number or a date at the start of a text, and writing numbers as Chinese
 * numerals. The writing test hands each written form back to the reader, so the two functions are
 * held to one another.
 */
#include "text/chinese_numeral.h"

#include <gtest/gtest.h>

namespace lawsearch::text {
namespace {

TEST(ParseLeadingNumber, ReadsChineseAndArabicNumerals) {
  // Numerals with units add up, so 一百零五 is 100 + 5, while digits without units are read by place,
  // so 二〇二三 is 2023. A text that starts with no number gives -1.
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
  // Ten characters of the date and the terminating null.
  char date[11];
  EXPECT_GT(ParseLeadingDate("1997年3月14日 第八届", date), 0u);
  EXPECT_STREQ(date, "1997.03.14");
  EXPECT_GT(ParseLeadingDate("二〇二三年十二月二十九日", date), 0u);
  EXPECT_STREQ(date, "2023.12.29");
  EXPECT_EQ(ParseLeadingDate("1997年13月1日", date), 0u);
}

// Article numbers both ways: the written form of a number reads back as the number,
// and reading the written form gives the number.
TEST(WriteChineseNumber, WritesArticleNumbersAsTextsDo) {
  // A gap of zeros inside a number is written as a single 零, as in 1001 and 10500.
  struct Case {
    long value;
    const char* written;
  } cases[] = {
      {1, "一"},          {2, "二"},          {3, "三"},           {4, "四"},          {5, "五"},
      {6, "六"},          {7, "七"},          {8, "八"},           {9, "九"},          {10, "十"},
      {11, "十一"},       {20, "二十"},       {99, "九十九"},      {100, "一百"},      {101, "一百零一"},
      {105, "一百零五"},  {110, "一百一十"},  {111, "一百一十一"}, {1000, "一千"},     {1001, "一千零一"},
      {1010, "一千零一十"}, {1100, "一千一百"}, {9999, "九千九百九十九"}, {577, "五百七十七"},
      {1260, "一千二百六十"}, {10000, "一万"}, {10500, "一万零五百"}, {100010, "十万零一十"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteChineseNumber(c.value), c.written) << c.value;
    std::size_t n = 0;
    EXPECT_EQ(ParseLeadingNumber(c.written, &n), c.value) << c.value;
    // The length is in bytes and must cover the whole numeral, so a reader that stops early fails
    // here.
    EXPECT_EQ(n, std::string_view(c.written).size()) << c.value;
  }
  // An empty string means no written form: zero, negative numbers and 100000000 have none.
  EXPECT_EQ(WriteChineseNumber(0), "");
  EXPECT_EQ(WriteChineseNumber(-3), "");
  EXPECT_EQ(WriteChineseNumber(100000000), "");
}

}  // namespace
}  // namespace lawsearch::text
