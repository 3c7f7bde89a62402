// Coded values as display texts and search links, multi-valued items and legal-basis
// lines, over a small list field file.
#include "record/value_renderers.h"

#include <gtest/gtest.h>

#include <string>

namespace lawsearch::record {
namespace {

constexpr std::string_view kListFile =
    "var ListFields = {\n"
    "chl: {\n"
    "shixiao_id: [\n\"01\", \"现行有效\",\n\"02\", \"已被修改\"\n],\n"
    "sort_id: [\n\"01\", \"宪法\",\n\"0102\", \"宪法 相关法\",\n\"0201\", \"物权\",\n\"02\"\n],\n"
    "},\n"
    "fnl: {\n"
    "sort_id: [\n\"001\", \"刑事\",\n\"001002\", \"侵犯财产罪\"\n],\n"
    "PDZM_ID: [\n\"05\", \"盗窃罪\"\n"  // no closing bracket: runs to the section's end
    "},\n"
    "lar: {\n"
    "sort_id: [\n\"09\", \"地方\"\n";  // no closing brace or bracket

std::string Link(std::string_view library, std::string_view field, std::string_view code, std::string_view text) {
  return "\r\n<a href=javascript:SearchListField(this,\"" + std::string(library) + "\",\"" + std::string(field) +
         "\",\"" + std::string(code) + "\")>" + std::string(text) + "</a>";
}

TEST(ListValueRenderer, CodesBecomeDisplayTextsOrLinks) {
  struct Case {
    std::string_view library, field, column, value;
    std::string expected;
  } cases[] = {
      {"chl", "shixiao_id", "时效性", "02", "已被修改"},  // validity: text alone, "#" assumed
      {"chl", "xiaoli_id", "效力级别", "#01#", ""},        // field missing from the file
      {"chl", "sort_id", "类别", "#01#0201#", Link("chl", "sort_id", "01", "宪法") + "/" +
                                                  Link("chl", "sort_id", "0201", "物权")},
      {"chl", "sort_id", "类别", "#0102#", Link("chl", "sort_id", "0102", "宪法相关法")},  // blanks removed
      {"chl", "sort_id", "类别", "#99#01#", Link("chl", "sort_id", "01", "宪法")},  // a missing code is left out
      {"chl", "sort_id", "类别", "#98#99#", ""},                                      // all missing: empty
      {"chl", "sort_id", "类别", "#02#", ""},          // a code line without a display text
      {"chl", "sort_id", "类别", "", ""},
      {"fnln", "PDZM_ID", "判定罪名", "05", Link("fnln", "PDZM_ID", "05", "盗窃罪")},  // fnl's section, open entry
      {"ping", "sort_id", "类别", "#001#", Link("ping", "sort_id", "001", "刑事")},
      {"lar", "sort_id", "类别", "09", Link("lar", "sort_id", "09", "地方")},  // open section
      {"fnl", "shixiao_id", "时效性", "01", ""},  // the entry of another library is not looked at
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderListValue(kListFile, c.library, c.field, c.column, c.value), c.expected)
        << c.library << "/" << c.field << " " << c.value;
  }
  EXPECT_EQ(RenderListValue("", "chl", "sort_id", "类别", "#01#"), "");  // no list file
}

TEST(ListPathRenderer, PrefixesOfHierarchicalCodesFormAChain) {
  const std::string c01 = Link("chl", "sort_id", "01", "宪法");
  const std::string c0102 = Link("chl", "sort_id", "0102", "宪法相关法");
  EXPECT_EQ(RenderListPath(kListFile, "chl", "sort_id", "类别", "0102"), c01 + " -> " + c0102);
  EXPECT_EQ(RenderListPath(kListFile, "chl", "sort_id", "类别", "#0102#0201#"),
            c01 + " -> " + c0102 + "<br>　　　　　　" + Link("chl", "sort_id", "0201", "物权"));
  // 0109: only its prefix 01 is known; 77 knows nothing and adds no line.
  EXPECT_EQ(RenderListPath(kListFile, "chl", "sort_id", "类别", "#0109#77#"), c01);
  EXPECT_EQ(RenderListPath(kListFile, "fnln", "sort_id", "案由", "#001002#"),
            Link("fnln", "sort_id", "001", "刑事") + " -> " + Link("fnln", "sort_id", "001002", "侵犯财产罪"));
  // A field entry without its closing bracket is empty here.
  EXPECT_EQ(RenderListPath(kListFile, "fnln", "PDZM_ID", "判定罪名", "05"), "");
  EXPECT_EQ(RenderListPath(kListFile, "chl", "sort_id", "类别", ""), "");
}

TEST(MultiValueRenderer, ItemsAreLinksSeparatedByFullWidthCommas) {
  EXPECT_EQ(RenderMultiValue("fnln", "SLFG", "审理法官", "张三,李四"),
            Link("fnln", "SLFG", "张三", "张三") + "，" + Link("fnln", "SLFG", "李四", "李四"));
  // The item keeps its blank as the link text; the argument carries it encoded.
  EXPECT_EQ(RenderMultiValue("fnln", "SLFG", "审理法官", ",张三, 李四"),
            Link("fnln", "SLFG", "张三", "张三") + "，" + Link("fnln", "SLFG", "%20李四", " 李四"));
  EXPECT_EQ(RenderMultiValue("fnln", "DLR", "代理人", "王五,"), Link("fnln", "DLR", "王五", "王五") + "，");
  // Two adjacent commas end the splitting: the rest without commas is the last item.
  EXPECT_EQ(RenderMultiValue("fnln", "DLR", "代理人", "甲,,乙,丙"),
            Link("fnln", "DLR", "甲", "甲") + "，" + Link("fnln", "DLR", "乙丙", "乙丙"));
  EXPECT_EQ(RenderMultiValue("fnln", "DLR", "代理人", ""), "");
}

TEST(SearchLink, EachArgumentStaysOneScriptStringInTheUnquotedHref) {
  EXPECT_EQ(SearchLink("fnln", "SLFG", "a\"b\\c d%e<f>g&h'i", "text"),
            "\r\n<a href=javascript:SearchListField(this,\"fnln\",\"SLFG\","
            "\"a\\%22b\\\\c%20d%25e%3Cf%3Eg%26h%27i\")>text</a>");
  EXPECT_EQ(SearchLink("fnln", "SLFG", "x\r\ny", "t"),
            "\r\n<a href=javascript:SearchListField(this,\"fnln\",\"SLFG\",\"x\\r\\ny\")>t</a>");
  // 癨 is 0xB0 0x5C in GBK: its trail byte is not a backslash and stays as it is.
  EXPECT_EQ(SearchLink("fnln", "SLFG", "\xB0\x5C", "t"),
            "\r\n<a href=javascript:SearchListField(this,\"fnln\",\"SLFG\",\"\xB0\x5C\")>t</a>");
  EXPECT_EQ(SearchLink("", "SLFG", "1", "t"), "");
  EXPECT_EQ(SearchLink("fnln", "", "1", "t"), "");
  EXPECT_EQ(SearchLink("fnln", "SLFG", "", "t"), "");
  EXPECT_EQ(SearchLink("fnln", "SLFG", "1", ""), "");
}

TEST(LegalBasisRenderer, LinesBecomeArticleLinks) {
  const std::string with_article =
      "<a href=javascript:SLC(1234,52)>中华人民共和国合同法　第52条</a>"
      "　　<a href=javascript:SFLC2(1234,52,8,0)>【条文释义】</a>";
  const std::string plain = "<a href=javascript:SLC(77,0)>某法</a>";
  EXPECT_EQ(RenderLegalBasis("中华人民共和国合同法#1234#52#1"), with_article);
  EXPECT_EQ(RenderLegalBasis("某法#77#0#0"), plain);
  EXPECT_EQ(RenderLegalBasis("中华人民共和国合同法#1234#52#1\r\n某法#77#0#0"), with_article + "<br>" + plain);
  // A line with fewer than three "#" is dropped, but after a kept line it still adds its "<br>".
  EXPECT_EQ(RenderLegalBasis("坏行#1\n某法#77#0#0\n坏行"), plain + "<br>");
  EXPECT_EQ(RenderLegalBasis("某法#77#x#"), plain);  // article and flag that are no numbers count 0
  EXPECT_EQ(RenderLegalBasis(""), "");
}

}  // namespace
}  // namespace lawsearch::record
