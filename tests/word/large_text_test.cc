// Texts far from any law: deep unclosed divisions and a 2 MB body convert whole.
#include <expat.h>
#include <gtest/gtest.h>

#include "export/word_conversion.h"
#include "text/convert.h"
#include "word/word_forms.h"

namespace lawsearch::exporting {
namespace {

using namespace testing;

// Whether a Word XML document (GBK) is well-formed, read as UTF-8.
bool WellFormed(std::string document) {
  const std::string gbk = "encoding=\"GBK\"";
  document.replace(document.find(gbk), gbk.size(), "encoding=\"UTF-8\"");
  std::string utf8 = text::GbkToUtf8(document).text;
  XML_Parser parser = XML_ParserCreate(nullptr);
  bool ok = XML_Parse(parser, utf8.data(), static_cast<int>(utf8.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return ok;
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(WordLargeText, TenThousandUnclosedDivisions) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "<div align=center>";
  text += "末尾";
  std::string xml = WordXmlDocument(text, "");
  EXPECT_TRUE(WellFormed(xml));
  // The division tags are markup, not text: one centred paragraph holds the words.
  EXPECT_EQ(XmlContent(xml), Aligned("末尾", "center") + "\r\n");
  std::string html = HtmlContent(WordHtmlDocument(text, ""));
  EXPECT_TRUE(html.starts_with("<p class=\"contentc\">")) << html.substr(0, 80);
  EXPECT_TRUE(html.ends_with("末尾</p>\r\n"));
  std::string error;
  EXPECT_FALSE(DocxDocument(text, "", &error).empty()) << error;
}

TEST(WordLargeText, TwoMegabyteLawKeepsEveryLine) {
  std::string text = "<p align='center'>长法</p>\n";
  const std::string line = "第一条 这是一行用来填满正文的文字，共有四十个字节。\n";
  std::size_t lines = 0;
  while (text.size() < 2 * 1024 * 1024) {
    text += line;
    ++lines;
  }
  text += "<div align=right>最后一行</div>";
  std::string xml = WordXmlDocument(text, "");
  EXPECT_TRUE(WellFormed(xml));
  EXPECT_EQ(Count(xml, "第一条　这是一行"), lines);
  EXPECT_NE(xml.find(Aligned("最后一行", "right")), std::string::npos);
  std::string html = WordHtmlDocument(text, "");
  EXPECT_EQ(Count(html, "<p class=\"content\">　　第一条　这是一行"), lines);
  EXPECT_NE(html.find("<p class=\"contentr\">最后一行</p>"), std::string::npos);
  std::string error;
  EXPECT_FALSE(DocxDocument(text, "", &error).empty()) << error;
}

TEST(WordLargeText, ManyBlocksOnOneLine) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<p align=center>甲</p><div align=right>乙</div>";
  std::string xml = XmlContent(WordXmlDocument(text, ""));
  // A line holding a division is read by its divisions; what comes before each is a
  // paragraph of its own.
  EXPECT_EQ(Count(xml, Para("　　甲")), 20000u);
  EXPECT_EQ(Count(xml, Aligned("乙", "right")), 20000u);
}

}  // namespace
}  // namespace lawsearch::exporting
