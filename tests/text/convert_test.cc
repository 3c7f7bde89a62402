#include "text/convert.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::text {
namespace {

// UTF-8 fixtures: narrow literals are GBK at run time, u8 literals stay UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Utf8ToGbk, ConvertsAndCountsWhatGbkLacks) {
  Converted plain = Utf8ToGbk(WithoutByteOrderMark(Utf8(u8"\uFEFF第一条 合同")));
  EXPECT_EQ(plain.text, "第一条 合同");
  EXPECT_EQ(plain.replaced, 0);

  // An emoji has no GBK form; a stray continuation byte is no UTF-8.
  Converted mixed = Utf8ToGbk(Utf8(u8"甲\U0001F600乙") + "\x80" + Utf8(u8"丙"));
  EXPECT_EQ(mixed.text, "甲" + std::string(kGbkReplacement) + "乙" + std::string(kGbkReplacement) + "丙");
  EXPECT_EQ(mixed.replaced, 2);

  // A sequence cut at the end of the text, and a replacement of one's own.
  Converted cut = Utf8ToGbk(Utf8(u8"法") + "\xE6\xB3", "?");
  EXPECT_EQ(cut.text, "法?");
  EXPECT_EQ(cut.replaced, 1);
}

TEST(Utf8ToGbk, ListsWhatItReplacedByCodePoint) {
  ReplacedCharacters listed;
  // 䑩 (U+4469), a private-use character (U+E010), ®, 䑩 again and an emoji, as bytes.
  std::string text = Utf8(u8"敲") + "\xE4\x91\xA9" + Utf8(u8"作业") + "\xEE\x80\x90\xC2\xAE\xE4\x91\xA9\xF0\x9F\x98\x80" +
                     "\xC0\xAF" + "\xED\xA0\x80" + Utf8(u8"完");
  Converted gbk = Utf8ToGbk(text, kGbkReplacement, &listed);
  EXPECT_EQ(gbk.replaced, 8);
  // An overlong form (C0 AF) and a surrogate (ED A0 80) are no characters: malformed.
  // The overlong form's two bytes are each refused on their own, the surrogate whole.
  EXPECT_EQ(listed, (ReplacedCharacters{{0x4469, 2}, {0xE010, 1}, {0xAE, 1}, {0x1F600, 1}, {kMalformedUtf8, 3}}))
      << listed.size();
  EXPECT_EQ(gbk.text, Utf8ToGbk(text).text);
}

TEST(GbkToUtf8, ReplacesWhatIsNoGbkCharacter) {
  struct Case {
    std::string gbk, utf8;
    long replaced;
  } cases[] = {
      {"刑法", Utf8(u8"刑法"), 0},
      {"\xE9" "F", Utf8(u8"镕"), 0},       // E9 46, trail byte "F"
      {"a\x81", "a?", 1},                  // a lead byte at the end
      {"\x81\"", "?\"", 1},                // a lead byte before a quote: the quote stays
      {"\xFF" "a", "?a", 1},
      {"\x80", Utf8(u8"€"), 0},
  };
  for (const Case& c : cases) {
    Converted out = GbkToUtf8(c.gbk);
    EXPECT_EQ(out.text, c.utf8) << c.gbk;
    EXPECT_EQ(out.replaced, c.replaced) << c.gbk;
  }
}

TEST(Utf16UnitsToGbk, ConvertsEachUnitOnItsOwn) {
  EXPECT_EQ(Utf16UnitsToGbk(u"\x4E2D" u"A", "?").text, "中A");
  EXPECT_EQ(Utf16UnitsToGbk(std::u16string(1, u'\0'), "?").text, "");
  // The halves of a surrogate pair, and a character GBK lacks.
  Converted lacking = Utf16UnitsToGbk(u"\xD83D\xDE00\x0E01", "?");
  EXPECT_EQ(lacking.text, "???");
  EXPECT_EQ(lacking.replaced, 3);
}

}  // namespace
}  // namespace lawsearch::text
