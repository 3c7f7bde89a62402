// Quoting input bytes in messages: GBK text as it is, everything else as \xHH.
#include "text/readable.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::text {
namespace {

TEST(ReadableBytes, KeepsTextAndWritesOtherBytesInHex) {
  struct Case {
    std::string bytes;
    std::string shown;
    bool printable;
  } cases[] = {
      {"2001.13.45", "2001.13.45", true},
      {"发布日期", "发布日期", true},
      {"\x81\\", "\x81\\", true},                       // a trail byte "\" belongs to its character
      {"a\\b", "a\\\\b", true},                         // a lone backslash is doubled
      {"a\x01" "b\tc\x7F", "a\\x01b\\x09c\\x7F", false},  // control bytes
      {"名\xD6", "名\\xD6", false},                     // a lead byte cut off at the end
      {"\x81\"", "\\x81\"", false},                      // a lead byte before a non-trail byte
      {"\x80\xFF", "\\x80\\xFF", false},                 // bytes that are never text alone
      {"\xA1\x40" "x", "\\xA1\\x40x", false},            // a pair the code page lacks
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableBytes(c.bytes), c.shown) << c.shown;
    EXPECT_EQ(IsPrintableText(c.bytes), c.printable) << c.shown;
  }
}

TEST(ReadableBytes, ShowsAtMostTheLimitWithoutSplittingACharacter) {
  EXPECT_EQ(ReadableBytes("abcdef", 4), "abcd...");
  EXPECT_EQ(ReadableBytes("ab中文", 5), "ab中...");
  EXPECT_EQ(ReadableBytes("ab中", 4), "ab中");
  EXPECT_EQ(ReadableBytes(std::string(100, '\x01'), 2), "\\x01\\x01...");
}

}  // namespace
}  // namespace lawsearch::text
