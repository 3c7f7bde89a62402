#include "update/space_folding.h"

#include <gtest/gtest.h>

#include "update/test_text.h"

namespace lawsearch::update {
namespace {

using testing::Utf8;

// The byte forms of the spaces, so that the fixtures show which one each case holds.
const std::string kZwsp = "\xE2\x80\x8B";    // U+200B
const std::string kEnSpace = "\xE2\x80\x82";  // U+2002
const std::string kNbsp = "\xC2\xA0";         // U+00A0
const std::string kNnbsp = "\xE2\x80\xAF";    // U+202F
const std::string kWordJoiner = "\xE2\x81\xA0";
const std::string kIdeographic = "\xE3\x80\x80";  // U+3000, which GBK has

TEST(FoldSpaces, EachKindAsTheSpaceItMeans) {
  struct Case {
    std::string in, out;
    std::map<char32_t, long> folded;
  } cases[] = {
      {kZwsp + "\n" + Utf8(u8"第一条"), "\n" + Utf8(u8"第一条"), {{0x200B, 1}}},
      {Utf8(u8"## 第一章") + kEnSpace + kEnSpace + Utf8(u8"基本规定"), Utf8(u8"## 第一章  基本规定"), {{0x2002, 2}}},
      {Utf8(u8"修正") + kNbsp + Utf8(u8" 根据"), Utf8(u8"修正  根据"), {{0xA0, 1}}},
      {Utf8(u8"第五章 ") + kNnbsp + Utf8(u8"附则"), Utf8(u8"第五章  附则"), {{0x202F, 1}}},
      {Utf8(u8"合") + kWordJoiner + Utf8(u8"同") + kZwsp, Utf8(u8"合同"), {{0x2060, 1}, {0x200B, 1}}},
      // A line that indents with them: ideographic spaces, also after other blanks and
      // dropped characters; the line after a line end indents again.
      {kNbsp + kNbsp + Utf8(u8"因重大公共利益"), kIdeographic + kIdeographic + Utf8(u8"因重大公共利益"), {{0xA0, 2}}},
      {Utf8(u8"甲\n") + kZwsp + " " + kEnSpace + Utf8(u8"乙") + kEnSpace, Utf8(u8"甲\n ") + kIdeographic + Utf8(u8"乙 "),
       {{0x200B, 1}, {0x2002, 2}}},
      {kIdeographic + kNbsp + Utf8(u8"丙"), kIdeographic + kIdeographic + Utf8(u8"丙"), {{0xA0, 1}}},
      // Everything else stays byte for byte: other characters, malformed bytes, an emoji.
      {Utf8(u8"\u3000第一条 ®") + "\xE2\x80" + "\xC2" + "\xF0\x9F\x98\x80\xFF",
       Utf8(u8"\u3000第一条 ®") + "\xE2\x80" + "\xC2" + "\xF0\x9F\x98\x80\xFF", {}},
  };
  for (const Case& c : cases) {
    FoldedText folded = FoldSpaces(c.in);
    EXPECT_EQ(folded.text, c.out) << c.in;
    EXPECT_EQ(folded.folded, c.folded) << c.in;
  }
}

}  // namespace
}  // namespace lawsearch::update
