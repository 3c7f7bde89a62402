// The character rule and what is built on it, over the awkward bytes: trail bytes that
// are ASCII signs or letters, lead bytes without a trail, 0x80, 0x7F and 0xFF.
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ascii_case.h"
#include "text/find.h"
#include "text/trim.h"

namespace lawsearch::text {
namespace {

std::vector<std::string> Walk(std::string_view text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) chars.emplace_back(text.substr(i, CharLength(text, i)));
  return chars;
}

TEST(CharLength, SplitsTextIntoCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> chars;
  } cases[] = {
      {"\xD6\xD0" "a", {"\xD6\xD0", "a"}},                  // 中 a
      {"\x81\\" "\\", {"\x81\\", "\\"}},                    // trail "\": part of the character
      {"\x81|\x81[", {"\x81|", "\x81["}},                   // trail "|" and "["
      {"\x81\"x", {"\x81", "\"", "x"}},                     // '"' is no trail byte
      {"\xE9" "F", {"\xE9" "F"}},                           // E9 46: one character
      {"a\x81", {"a", "\x81"}},                             // a lead byte at the end
      {"\x81\x7F\x81\x40", {"\x81", "\x7F", "\x81\x40"}},   // 0x7F is no trail byte
      {"\x81\x80\x81\xFE", {"\x81\x80", "\x81\xFE"}},       // 0x80 and 0xFE are
      {"\x80\xFF\x40\x81\xFF", {"\x80", "\xFF", "\x40", "\x81", "\xFF"}},  // 0x80, 0xFF lead nothing
      {"\x81\x81\x81", {"\x81\x81", "\x81"}},               // a lead byte is a trail byte too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Walk(c.text), c.chars) << c.text;
    EXPECT_EQ(CountChars(c.text), c.chars.size()) << c.text;
  }
}

TEST(IsCharBoundary, AgreesWithTheWalk) {
  for (std::string text : {std::string("a\x81\\\x81\"b\xE9" "F\x80\xFF\x81"), std::string("\xB0\xA1\xB0\xA1\xB0"),
                           std::string("\x81\x81\x81\x81\x81" "1"), std::string("\x81\x81\x81\x81\x81\x40"),
                           std::string("A\xB0\xA1\xB0\xA1\x81\x7F\xC9\xB7\xB7\xC9\xFF\xB0")}) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) starts[i] = true;
    starts[text.size()] = true;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
      for (std::size_t known = 0; known <= pos; ++known) {
        if (!starts[known]) continue;
        EXPECT_EQ(IsCharBoundary(text, pos, known), starts[pos]) << text << " at " << pos << " from " << known;
      }
    }
  }
}

TEST(CutToChars, NeverSplitsACharacter) {
  EXPECT_EQ(CutToChars("\xD6\xD0\xB9\xFA", 3), "\xD6\xD0");
  EXPECT_EQ(CutToChars("\xD6\xD0\xB9\xFA", 4), "\xD6\xD0\xB9\xFA");
  EXPECT_EQ(CutToChars("a\x81\x40", 2), "a");
  EXPECT_EQ(CutToChars("a\x81\"", 2), "a\x81");
  EXPECT_EQ(CutToChars("abc", 0), "");
}

TEST(WholeChars, WritesLoneLeadBytesAsQuestionMarks) {
  EXPECT_EQ(WholeChars("x\x81"), "x?");
  EXPECT_EQ(WholeChars("\x81\"\x81\x7F"), "?\"?\x7F");
  EXPECT_EQ(WholeChars("\x81\\\xE9" "F\x80\xFF"), "\x81\\\xE9" "F\x80\xFF");
}

TEST(IsGbkHanzi, Bounds) {
  EXPECT_TRUE(IsGbkHanzi(0xD6, 0xD0));  // 中
  EXPECT_TRUE(IsGbkHanzi(0xA1, 0xFE));
  EXPECT_TRUE(IsGbkHanzi(0xE9, 0x46));
  EXPECT_FALSE(IsGbkHanzi(0xA0, 0xD0));
  EXPECT_FALSE(IsGbkHanzi(0xD6, 0xFF));
  EXPECT_FALSE(IsGbkHanzi(0x81, 0x40));
  EXPECT_FALSE(IsGbkHanzi(0xE9, 0x47));
}

TEST(CharacterClasses, Bounds) {
  EXPECT_TRUE(IsGb2312Hanzi(0xB0, 0xA1));  // 啊
  EXPECT_TRUE(IsGb2312Hanzi(0xF7, 0xFE));
  EXPECT_FALSE(IsGb2312Hanzi(0xAF, 0xA1));  // signs and letters before the Hanzi area
  EXPECT_FALSE(IsGb2312Hanzi(0xF8, 0xA1));
  EXPECT_FALSE(IsGb2312Hanzi(0xB0, 0xA0));
  EXPECT_FALSE(IsGb2312Hanzi(0x81, 0x40));
  for (unsigned char c : {0x00, 0x22, 0x3B, 0x3F, 0x7F, 0xFF}) EXPECT_TRUE(StandsAlone(c)) << int(c);
  for (unsigned char c : {0x40, 0x5C, 0x7C, 0x80, 0x81, 0xFE}) EXPECT_FALSE(StandsAlone(c)) << int(c);
}

TEST(Find, MatchesWholeCharactersOnly) {
  struct Case {
    std::string text, needle;
    std::size_t from, expected;
  } cases[] = {
      {"\x81\\", "\\", 0, std::string::npos},              // the trail byte of a character
      {"\x81|a|", "|", 0, 3},
      {"\x81\"", "\"", 0, 1},                              // after a lone lead byte
      {"\xE9" "F", "F", 0, std::string::npos},
      {"\xB7\xB7", "\xB7\xB7", 0, 0},                      // 贩
      {"a\xB7\xB7\xB7", "\xB7\xB7", 0, 1},
      {"\xC9\xB7\xB7\xC9", "\xB7\xB7", 0, std::string::npos},  // across two characters
      {"\xB0\xA1\x81\x40", "\xB0\xA1\x81", 0, std::string::npos},  // would end inside 81 40
      {"\xB0\xA1\x81" "1", "\xB0\xA1\x81", 0, 0},
      {"abcabc", "bc", 2, 4},
      {"abc", "", 1, 1},
      {"abc", "d", 0, std::string::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.text, c.needle, c.from), c.expected) << c.text << " / " << c.needle;
}

TEST(Find, LongChineseTextWithManyFalseHits) {
  // Every "\xB7\xB7" byte pair here straddles two characters; the one real hit is last.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\xC9\xB7\xB7\xC9";
  text += "\xB7\xB7";
  EXPECT_EQ(Find(text, "\xB7\xB7"), text.size() - 2);
}

TEST(ReplaceAll, ReplacesOnCharacterBoundaries) {
  EXPECT_EQ(ReplaceAll("\x81[a[", "[", "\\["), "\x81[a\\[");
  EXPECT_EQ(ReplaceAll("a=b&c=d", "=", "###"), "a###b&c###d");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");  // left to right, not overlapping
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("\xC9\xB7\xB7\xC9\xB7\xB7", "\xB7\xB7", "-"), "\xC9\xB7\xB7\xC9-");
}

TEST(AsciiCase, FoldsSingleByteLettersOnly) {
  EXPECT_EQ(FoldCase("ShowLibInfo \x81" "A" "B"), "showlibinfo \x81" "Ab");
  EXPECT_TRUE(SameName("ShowLibInfo", "showlibinfo"));
  EXPECT_TRUE(SameName("\xD6\xD0" "A", "\xD6\xD0" "a"));
  EXPECT_FALSE(SameName("\x81" "A", "\x81" "a"));  // trail bytes never fold
  EXPECT_FALSE(SameName("abc", "ab"));
  EXPECT_TRUE(StartsWithName("Application/X-WWW-Form-Urlencoded; charset=GBK", "application/x-www-form-urlencoded"));
  EXPECT_FALSE(StartsWithName("app", "application"));
}

TEST(Trim, TakesBlanksAndWideSpacesFromBothEnds) {
  EXPECT_EQ(TrimBlanks(" \tname = value\r"), "name = value");
  EXPECT_EQ(TrimBlanks(" \t\r"), "");
  EXPECT_EQ(TrimWide("\xA1\xA1 \xB5\xDA\xD2\xBB\xCC\xF5\xA1\xA1"), "\xB5\xDA\xD2\xBB\xCC\xF5");  // 　 第一条　
  // The last two bytes A1 A1 end one character and are a lone lead byte: no wide space.
  EXPECT_EQ(TrimWide("\xD6\xA1\xA1"), "\xD6\xA1\xA1");
}

}  // namespace
}  // namespace lawsearch::text
