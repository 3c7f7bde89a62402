// The .docx package: a zip holding well-formed UTF-8 parts with the law's title and
// articles, the fonts with their fallbacks and an A4 page.
#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "export/word_conversion.h"
#include "text/convert.h"
#include "word/zip_reader.h"

namespace lawsearch::exporting {
namespace {

// Empty when `xml` is a well-formed document, else expat's complaint.
std::string XmlProblem(const std::string& xml) {
  // A null encoding leaves the choice to the document's own declaration, with UTF-8 as the
  // default.
  XML_Parser parser = XML_ParserCreate(nullptr);
  std::string problem;
  // The final 1 marks the end of the input, so a document cut short is an error as well.
  if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR) {
    // Put together before the parser is freed, because code and line number are read from it.
    problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return problem;
}

std::string Utf8(std::string_view gbk) { return text::GbkToUtf8(gbk).text; }

// Holds one sample of each thing the conversion must treat: a centred title, a chapter, anchors
// and line breaks, characters XML reserves, a control byte, and a date placed by its indent alone.
const std::string kLaw =
    "<p align='center'>中华人民共和国示例法</p>\n"
    "(2020年5月28日通过)\n"
    "<p class='zhang' align=center>第一章 总则</p>\n"
    "<a name='1'></a>第一条 为了规范市场。<br>\n"
    "<a name='2'></a>第二条 甲 & 乙 < 丙，\"引号\"\x01。<br>\n"
    "                              二〇二〇年五月\n";

TEST(Docx, PackageHoldsWellFormedPartsWithTheText) {
  // Starts non-empty to show that a successful conversion clears it.
  std::string error = "not cleared";
  std::string package = DocxDocument(kLaw, "", &error);
  ASSERT_FALSE(package.empty()) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(package.starts_with("PK"));
  std::map<std::string, std::string> parts = Unzip(package);
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                           "word/styles.xml", "word/fontTable.xml", "docProps/core.xml", "docProps/app.xml"}) {
    // Must come before the lookup below, since operator[] would quietly add an empty part for a
    // missing name.
    ASSERT_TRUE(parts.count(name)) << name;
    EXPECT_EQ(XmlProblem(parts[name]), "") << name;
  }
  const std::string& document = parts["word/document.xml"];
  std::size_t title = document.find(Utf8("中华人民共和国示例法"));
  std::size_t chapter = document.find(Utf8("第一章　总则"));
  std::size_t first = document.find(Utf8("第一条　为了规范市场。"));
  // Blanks become full-width, reserved characters become entities, and the byte 0x01 disappears
  // because XML 1.0 does not allow it.
  std::size_t second = document.find(Utf8("第二条　甲　&amp;　乙　&lt;　丙，&quot;引号&quot;。"));
  std::size_t date = document.find(Utf8("二〇二〇年五月"));
  // npos is the largest size_t, so a missing date would pass the order checks below unless each
  // position is tested first.
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(chapter, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos) << document;
  ASSERT_NE(date, std::string::npos);
  EXPECT_LT(title, chapter);
  EXPECT_LT(chapter, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, date);
  // Stored markup does not show as text.
  EXPECT_EQ(document.find("&lt;br&gt;"), std::string::npos);
  EXPECT_EQ(document.find("name="), std::string::npos);
  // The chapter heading is centred; the date, indented far, is set right.
  EXPECT_NE(document.find("<w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" + Utf8("第一章")),
            std::string::npos);
  EXPECT_NE(document.find("<w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" + Utf8("二〇二〇年五月")),
            std::string::npos);
  // Sizes are in twentieths of a point, 1440 to the inch: 11906 is 210 mm and 16838 is 297 mm.
  EXPECT_NE(document.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
  EXPECT_NE(parts["docProps/core.xml"].find(Utf8("<dc:title>中华人民共和国示例法</dc:title>")), std::string::npos);
  const std::string& fonts = parts["word/fontTable.xml"];
  // The fallbacks form a chain: 华文仿宋 names 仿宋, which in turn names FangSong.
  EXPECT_NE(fonts.find(Utf8("<w:font w:name=\"华文仿宋\"><w:altName w:val=\"仿宋\"/>")), std::string::npos);
  EXPECT_NE(fonts.find(Utf8("<w:font w:name=\"仿宋\"><w:altName w:val=\"FangSong\"/>")), std::string::npos);
  EXPECT_NE(fonts.find(Utf8("<w:font w:name=\"楷体_GB2312\"><w:altName w:val=\"楷体\"/>")), std::string::npos);
  EXPECT_NE(fonts.find(Utf8("<w:font w:name=\"宋体\"><w:altName w:val=\"SimSun\"/>")), std::string::npos);
}

TEST(Docx, EmptyAndHostileTextsStillMakeAPackage) {
  // 0x81 opens a two-byte character, but the "<" after it cannot complete one. The closing tag
  // must survive the bad byte.
  std::string invalid = "<p align='center'>标题\x81</p>\n\xFF\x80正文\x02\n";
  for (const std::string& text : {std::string(), invalid, std::string(20000, '<')}) {
    std::string error;
    std::string package = DocxDocument(text, "", &error);
    ASSERT_FALSE(package.empty()) << error;
    std::map<std::string, std::string> parts = Unzip(package);
    EXPECT_EQ(XmlProblem(parts["word/document.xml"]), "");
    // The title is copied into this part too, so bad bytes in it could break the XML here as well.
    EXPECT_EQ(XmlProblem(parts["docProps/core.xml"]), "");
  }
}

}  // namespace
}  // namespace lawsearch::exporting
