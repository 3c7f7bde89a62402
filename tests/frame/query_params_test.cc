#include "frame/query_params.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::frame {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

TEST(DecodeQuery, Table) {
  const Case cases[] = {
      {"?a=1+2%2B3#x", "a=1 2+3"},
      {"a=1", ""},
      {"", ""},
      {"?", ""},
      {"x?Db=chl&q=%D6%D0", "Db=chl&q=中"},
      {"?a=%26b%3Dc", "a=&b=c"},        // encoded separators act as separators afterwards
      {"?a=1#b?c=2", "a=1"},            // the fragment ends the query
      {"pre#x?a=1", "a=1"},             // a "#" before the "?" does not count
      {"?a=%u4E2D%u6587", "a=中文"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeQuery(c.input), c.expected) << "input: " << c.input;
}

TEST(PercentDecode, Table) {
  const Case cases[] = {
      {"%u4E2D", "中"},
      {"%D6%D0", "中"},
      {"%u4e2d", "中"},                 // hex digits in either case
      {"%u0041b", "Ab"},
      {"%u00", ""},                      // short escape at the end appends nothing
      {"%u00zz", ""},                    // 4 characters taken, folded to 0
      {"a%", "a"},                       // trailing "%"
      {"a%4", "a"},                      // one digit only
      {"%00x", "x"},                     // a zero byte is dropped
      {"%zz1", "1"},                     // non-digits count 0: zero byte, dropped
      {"%4z", "@"},                      // "4" then "z" (0): 0x40
      {"%U4E2D", "\x04" "E2D"},          // upper "U" is a two-digit escape: "U4" = 0x04
      {"%u00B7", "\xA1\xA4"},            // MIDDLE DOT is in code page 936
      {"%u20AC", "\x80"},                // euro sign: code page 936's single byte 0x80
      {"%uD800x", "?x"},                 // lone surrogate: default character
      {"%uFFFF", "?"},                   // not a character: default character
      {"%u0E01", "?"},                   // Thai: not in code page 936
      {"%E4%B8%AD", "\xE4\xB8\xAD"},     // UTF-8 bytes pass through unconverted
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentDecode(c.input), c.expected) << "input: " << c.input;
}

TEST(HexValue, Table) {
  EXPECT_EQ(HexValue("4E2D", 4), 0x4E2D);
  EXPECT_EQ(HexValue("ffff", 4), 0xFFFF);
  EXPECT_EQ(HexValue("FF", 2), 0xFF);
  EXPECT_EQ(HexValue("FFzz", 2), 0xFF);  // only the first n characters count
  EXPECT_EQ(HexValue("g1", 2), 0x01);    // other characters count 0
  EXPECT_EQ(HexValue("F", 2), 0);        // shorter than n
  EXPECT_EQ(HexValue("12345", 3), 0);    // n neither 2 nor 4
  EXPECT_EQ(HexValue("", 4), 0);
}

TEST(GetQueryParam, Table) {
  struct ParamCase {
    const char* name;
    const char* query;
    const char* expected;
  };
  const ParamCase cases[] = {
      {"Db", "SubDb=x&Db=chl", "x"},  // matches inside a longer name that comes first
      {"Page", "PageSize=20&Page=3", "3"},
      {"Db", "Db=chl&x=1", "chl"},
      {"db", "Db=chl", ""},           // case-sensitive
      {"Db", "Db=", ""},
      {"Db", "Db=&x=1", ""},
      {"Db", "x=1", ""},
      {"", "Db=chl", ""},
      {"Db", "", ""},
      {"q", "q=a=b&c", "a=b"},
  };
  for (const ParamCase& c : cases) {
    EXPECT_EQ(GetQueryParam(c.name, c.query), c.expected) << c.name << " in " << c.query;
  }
}

TEST(GetWholeQueryParam, OnlyWholeNames) {
  struct ParamCase {
    const char* name;
    const char* query;
    const char* expected;
  };
  const ParamCase cases[] = {
      {"Id", "PreSelectId=7&Id=2", "2"},
      {"Id", "PreSelectId=7", ""},
      {"Gid", "CGid=9&Gid=1", "1"},
      {"Gid", "Gid=1&CGid=9", "1"},
      {"Gid", "Gid=&Gid=4", ""},  // the first one counts
      {"Db", "x=SubDb=y&Db=chl", "chl"},  // not inside a value either
      {"Db", "Db=chl", "chl"},
      {"Db", "&Db=chl", "chl"},
      {"Db", "db=chl", ""},
      {"", "Db=chl", ""},
      {"Db", "", ""},
      {"q", "q=a=b&c", "a=b"},
  };
  for (const ParamCase& c : cases) {
    EXPECT_EQ(GetWholeQueryParam(c.name, c.query), c.expected) << c.name << " in " << c.query;
  }
}

TEST(GetQueryParam, LongPostedQuery) {
  // A 32 KiB query as a POST form brings: the last parameter is still found.
  std::string query;
  while (query.size() < 32 * 1024) query += "fld=" + std::string(100, 'x') + "&";
  query += "Db=chl";
  EXPECT_EQ(GetQueryParam("Db", DecodeQuery("?" + query)), "chl");
}

}  // namespace
}  // namespace lawsearch::frame
