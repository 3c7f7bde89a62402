// The markup converter of article texts.
#include "record/markup_converter.h"

#include <gtest/gtest.h>

#include "frame/settings.h"
#include "support/installation.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kHost = "http://img.example.cn";

std::string Converted(std::string text, std::string_view host = kHost) {
  ConvertMarkup(&text, host);
  return text;
}

TEST(ConvertMarkup, ReplacesEachMarkup) {
  struct Case {
    std::string find;
    std::string replace;
  } cases[] = {
      {"{居右}", "<Div align=right>"},
      {"{/居右}", "</Div>"},
      {"{居左}", "<Div align=left>"},
      {"{/居左}", "</Div>"},
      {"{居中}", "<Div align=center>"},
      {"{/居中}", "</Div>"},
      {"{文字居右}", "<Div align=right>"},
      {"{/文字居右}", "</Div>"},
      {"{右图片}", "<Div align=right>"},
      {"{/右图片}", "</Div>"},
      {"{左图片}", "<Div align=left>"},
      {"{/左图片}", "</Div>"},
      {"{中图片}", "<Div align=center>"},
      {"{/中图片}", "</Div>"},
      {"　　<Div", "<Div"},
      {"</Div><br>", "</Div>"},
      {"{图片}", ""},
      {"{/图片}", ""},
      {"{图片说明}", ""},
      {"{/图片说明}", ""},
      {"{红色}", "<font color=red>"},
      {"{/红色}", "</font>"},
      {"{蓝色}", "<font color=blue>"},
      {"{/蓝色}", "</font>"},
      {"{文件}", ""},
      {"{/文件}", ""},
      {"{//文件}", ""},
      {"{链接}", ""},
      {"{/链接}", ""},
      {"{//链接}", ""},
      {"{顶格}", ""},
      {"{换行}", "\r\n<br>"},
      {"{空格}", "　"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {":MLK(this,''", ":MLK(this,'"},
      {"'')", "')"},
      {"src=\"http://img.example.cn/article/admin/AbroadTravel/eWebEditor/uploadfile/", "src=\"./images/article/"},
      {"src=/images", "src=./images"},
      {"WriteZhuM(''", "WriteZhuM('"},
      {"<DIV> </DIV><br>", ""},
      {"</DIV><br>", "</DIV>"},
      {"</P><br>", "</P>"},
  };
  for (const Case& c : cases) {
    // Every occurrence, with the text around it kept.
    EXPECT_EQ(Converted("甲" + c.find + "乙" + c.find), "甲" + c.replace + "乙" + c.replace) << c.find;
  }
}

TEST(ConvertMarkup, AppliesTheReplacementsInOrder) {
  // Centring markup becomes a Div, whose leading full-width spaces and trailing break go.
  EXPECT_EQ(Converted("　　{居中}图{/居中}<br>正文"), "<Div align=center>图</Div>正文");
  // An empty DIV with its break goes whole before a closing DIV loses its break.
  EXPECT_EQ(Converted("<DIV> </DIV><br>甲</DIV><br>"), "甲</DIV>");
  // A {换行} line break is not taken back by the rows that drop a break after a close.
  EXPECT_EQ(Converted("</P>{换行}"), "</P>\r\n<br>");
  // &lt; and &gt; turn into tags only after the markup rows ran.
  EXPECT_EQ(Converted("&lt;/Div&gt;<br>"), "</Div><br>");
  EXPECT_EQ(Converted("onclick=\"javascript:MLK(this,''chl'')\""), "onclick=\"javascript:MLK(this,'chl')\"");
}

TEST(ConvertMarkup, KeepsWhatIsNoMarkup) {
  EXPECT_EQ(Converted("</div><br>{居 右}"), "</div><br>{居 右}");  // case and spelling matter
  // "\x81{" is one character: the brace after it opens no markup.
  EXPECT_EQ(Converted("\x81{居右}"), "\x81{居右}");
  // 场 ends in A1: with one full-width space and a lone A1 after it the bytes of two
  // full-width spaces stand before <Div, but only one of them is a character.
  EXPECT_EQ(Converted("场　\xA1<Div"), "场　\xA1<Div");
}

TEST(ConvertMarkup, LeavesImageAddressesWithoutAHost) {
  const std::string uploaded = "<img src=\"http://img.example.cn/article/admin/AbroadTravel/eWebEditor/uploadfile/a.jpg\">";
  EXPECT_EQ(Converted(uploaded, ""), uploaded);
  EXPECT_EQ(Converted("<img src=\"/article/admin/AbroadTravel/eWebEditor/uploadfile/a.jpg\">", ""),
            "<img src=\"/article/admin/AbroadTravel/eWebEditor/uploadfile/a.jpg\">");
  EXPECT_EQ(Converted(uploaded, "http://other.example.cn"), uploaded);
  EXPECT_EQ(Converted(uploaded), "<img src=\"./images/article/a.jpg\">");
}

TEST(ConvertMarkup, ReadsTheHostFromTheSettings) {
  test_support::TempDir dir;
  const std::filesystem::path path = dir.path() / "settings.ini";
  frame::Settings settings(path.string());
  frame::SearchToolkit toolkit(settings);
  const std::string uploaded = "src=\"http://img.example.cn/article/admin/AbroadTravel/eWebEditor/uploadfile/a.jpg\"";

  std::string text = uploaded;
  ConvertMarkup(&text, toolkit);
  EXPECT_EQ(text, uploaded);

  test_support::WriteBytes(path, "[Software\\Velquist]\nedn15articleimagehost=http://img.example.cn\n");
  text = uploaded;
  ConvertMarkup(&text, toolkit);
  EXPECT_EQ(text, "src=\"./images/article/a.jpg\"");
}

}  // namespace
}  // namespace lawsearch::record
