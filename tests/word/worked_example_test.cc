// One small law with a revision note, an enacting order and a closing signature,
// converted to both legacy forms and compared byte for byte.
#include <gtest/gtest.h>

#include "export/word_conversion.h"
#include "word/word_forms.h"

namespace lawsearch::exporting {
namespace {

using namespace testing;

const std::string kLaw =
    "<p align='center'>示例法</p>\n"
    "(2020年修正)\n"
    "      主席令\n"
    "      2020年5月28日\n"
    "(2020年5月28日通过)\n"
    "第一条 市场。\n"
    "                    附则\n"
    "<div align=right>签署</div>\n";

TEST(WordWorkedExample, HtmlFormByteForByte) {
  const std::string empty = "<p class=\"content\">　　<o:p>&nbsp;</o:p></p>\r\n";
  const std::string expected =
      // Title area: the title and the parenthesised revision line after it.
      "<p class=\"title\">示例法</p>\r\n<p class=\"titlein\">（2020年修正）</p>\r\n\r\n"
      "<p class=\"titlein\"><o:p>&nbsp;</o:p></p>\r\n"
      // Enacting block: the opening empty paragraph, the order centred, the date set right,
      // and the line feed that ends the block.
      + empty + "<p class=\"contentc\">主席令</p>\r\n<p class=\"contentr\">2020年5月28日</p>\r\n" + empty +
      // The note, rendered as a title.
      "<p class=\"title\">（2020年5月28日通过）</p>\r\n\r\n\r\n<p class=\"titlein\"><o:p>&nbsp;</o:p></p>\r\n"
      // Body.
      "<p class=\"content\">　　第一条　市场。</p>\r\n<p class=\"contentc\">附则</p>\r\n"
      "<p class=\"contentr\">签署</p>\r\n" +
      empty;
  std::string document = WordHtmlDocument(kLaw, "");
  EXPECT_EQ(HtmlContent(document), expected);
  EXPECT_EQ(HtmlTitle(document), "（2020年5月28日通过）");
}

TEST(WordWorkedExample, XmlFormByteForByte) {
  const std::string expected = MainTitle("示例法") + "\r\n" + SubTitle("（2020年修正）") + "\r\n\r\n" + EmptyPara() +
                               "\r\n" + Aligned("主席令", "center") + "\r\n" + Aligned("2020年5月28日", "right") +
                               "\r\n" + Para("　　") + "\r\n" + MainTitle("（2020年5月28日通过）") + "\r\n\r\n\r\n" +
                               EmptyPara() + "\r\n" + Para("　　第一条　市场。") + "\r\n" +
                               Aligned("附则", "center") + "\r\n" + Aligned("签署", "right") + "\r\n" +
                               Para("　　") + "\r\n";
  std::string document = WordXmlDocument(kLaw, "");
  EXPECT_EQ(XmlContent(document), expected);
  EXPECT_TRUE(document.starts_with("<?xml version=\"1.0\" encoding=\"GBK\""));
}

}  // namespace
}  // namespace lawsearch::exporting
