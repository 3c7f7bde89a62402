// The contents and file names of the downloads, away from the engine: the plain-text line
// rule, the header block, the English clean-up and the file name made from a title.
#include "export/export_content.h"

#include <gtest/gtest.h>

#include <string>

#include "export/download_name.h"
#include "text/convert.h"

namespace lawsearch::exporting {
namespace {

TEST(ExportContent, FormatSelector) {
  struct Case {
    std::int32_t made;
    std::string_view extension;
  } cases[] = {{1, ".doc"}, {2, ".htm"}, {4, ".xml"}, {0, ".txt"}, {3, ".txt"}, {5, ".txt"}, {-1, ".txt"},
               {INT32_MIN, ".txt"}, {INT32_MAX, ".txt"}};
  for (const Case& c : cases) EXPECT_EQ(ExtensionOf(FormatOf(c.made)), c.extension) << c.made;
}

TEST(ExportContent, PlainTextLineRule) {
  EXPECT_EQ(PlainTextDownload("a\r\nb\n\n\nc"), "ab\r\nc");
  EXPECT_EQ(PlainTextDownload("a\nb\n\nc\n\n\n\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(PlainTextDownload(""), "");
  // A byte pair that only looks like a line feed inside a character is none: 0x0A is
  // never a trail byte, so the rule is the same byte by byte and by character.
  EXPECT_EQ(PlainTextDownload("第一条\n\n第二条"), "第一条\r\n第二条");
}

TEST(ExportContent, HeaderedTextPasses) {
  EXPECT_EQ(HeaderedText("a\n\nb"), "a\r\nb");
  // Each pass rescans the result of the one before: a run of three line feeds leaves
  // "\r\n\n" to the third pass, which makes it CR CR LF.
  EXPECT_EQ(HeaderedText("a\n\n\nb"), "a\r\r\nb");
  EXPECT_EQ(HeaderedText("a\n\n\n\n\nb"), "a\r\n\r\r\nb");
  EXPECT_EQ(HeaderedText("a\nb"), "a\nb");
}

TEST(ExportContent, HeaderBlockAfterTheFirstCharacter) {
  const HeaderFields fields{"标题", "类", "号", "部", "2001"};
  const std::string block = "[法规名称]标题\r\n[法规分类]类\r\n[发文字号]号\r\n[发布部门]部\r\n[发布日期]2001\r\n[正文]\r\n";
  EXPECT_EQ(WithHeaderBlock("", fields), block);
  EXPECT_EQ(WithHeaderBlock("Xyz", fields), "X" + block + "yz");
  // A leading double-byte character stays whole.
  EXPECT_EQ(WithHeaderBlock("中华人民", fields), "中" + block + "华人民");
  // A lead byte with no trail byte after it is a character of its own.
  EXPECT_EQ(WithHeaderBlock("\xB0", fields), "\xB0" + block);
}

TEST(ExportContent, EnglishCleanupByCharacter) {
  EXPECT_EQ(EnglishCleanup("Article 1<BR>　Text&lt;BR&gt;end"), "Article 1 Textend");
  // "　" is A1 A1; the bytes A1 A1 across two characters (xA1 then A1x) are no space.
  const std::string straddle = "\xB0\xA1\xA1\xB0";  // 啊 then a character starting A1
  EXPECT_EQ(EnglishCleanup(straddle), straddle);
  EXPECT_EQ(EnglishCleanup("<br>kept"), "<br>kept");
}

TEST(DownloadName, HostileTitles) {
  struct Case {
    std::string title, stem;
  } cases[] = {
      {"中华人民共和国民法典", "中华人民共和国民法典"},
      {"a\"b;c/d\\e", "a_b_c_d_e"},
      {"../../etc/passwd", "_._etc_passwd"},
      {"..", std::string(kFallbackStem)},
      {"", std::string(kFallbackStem)},
      {"line\r\nContent-Type: text/html", "line__Content-Type_ text_html"},
      {"a...b.", "a.b"},
      {"50%", "50_"},
      {" 名 ", "名"},
      {"甲\xB0", "甲_"},  // a lead byte without its trail byte
      {"\x80\xFF", "__"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileStem(c.title), c.stem) << c.title;
  // Trail bytes that are ASCII signs ("\" 0x5C, "|" 0x7C) belong to their character.
  EXPECT_EQ(SafeFileStem("\x90\x5C\x90\x7C"), "\x90\x5C\x90\x7C");
}

TEST(DownloadName, LongTitleCutAtACharacter) {
  std::string title;
  for (int i = 0; i < 200; ++i) title += "法";
  const std::string stem = SafeFileStem("a" + title);
  EXPECT_LE(stem.size(), kMaxStemBytes);
  EXPECT_EQ(stem.size() % 2, 1u) << "the cut splits no character";
  EXPECT_EQ(text::GbkToUtf8(stem).replaced, 0);
}

TEST(DownloadName, DispositionCarriesBothNames) {
  const std::string value = AttachmentDisposition("民法典 \"第一编\"", ".doc");
  EXPECT_EQ(value, "attachment;filename=\"民法典 _第一编_.doc\";filename*=UTF-8''"
                   "%E6%B0%91%E6%B3%95%E5%85%B8%20_%E7%AC%AC%E4%B8%80%E7%BC%96_.doc");
  for (char c : value) {
    EXPECT_NE(c, '\r');
    EXPECT_NE(c, '\n');
  }
}

}  // namespace
}  // namespace lawsearch::exporting
