/*
 * Rewrites an article text in place through a fixed series of whole-text replacements. The first
 * table runs, then the image address step if a host is set, then the second table. Every
 * replacement sees the result of those before it, so moving a row can change the outcome.
 */
#include "record/markup_converter.h"

#include "text/find.h"

namespace lawsearch::record {

namespace {

struct Replacement {
  std::string_view find;
  std::string_view replace;
};

// In the order they apply; the image address of the article server comes between
// "')" and "src=/images" (see ConvertMarkup).
constexpr Replacement kBeforeImages[] = {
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
};

// The empty DIV row must stay ahead of the "</DIV><br>" row, which would otherwise take away the
// <br> that the longer pattern needs.
constexpr Replacement kAfterImages[] = {
    {"src=/images", "src=./images"},
    {"WriteZhuM(''", "WriteZhuM('"},
    {"<DIV> </DIV><br>", ""},
    {"</DIV><br>", "</DIV>"},
    {"</P><br>", "</P>"},
};

constexpr std::string_view kUploadFolder = "/article/admin/AbroadTravel/eWebEditor/uploadfile/";
constexpr std::string_view kLocalArticleImages = "src=\"./images/article/";

void Apply(std::string* text, const Replacement& r) {
  // The search beforehand avoids rebuilding the text for a pattern that does not occur.
  if (text::Find(*text, r.find) != std::string::npos) *text = text::ReplaceAll(*text, r.find, r.replace);
}

}  // namespace

void ConvertMarkup(std::string* text, std::string_view article_image_host) {
  // The row that strips two full-width spaces before "<Div" follows the brace rows that produce
  // such tags, and precedes {空格}, so spaces written by that markup are kept.
  for (const Replacement& r : kBeforeImages) Apply(text, r);
  if (!article_image_host.empty()) {
    // The folder constant starts with a slash, so the host is joined without one. Only the address
    // up to the folder is replaced; the file name after it stays.
    std::string uploaded = "src=\"";
    uploaded.append(article_image_host).append(kUploadFolder);
    Apply(text, {uploaded, kLocalArticleImages});
  }
  for (const Replacement& r : kAfterImages) Apply(text, r);
}

void ConvertMarkup(std::string* text, const frame::SearchToolkit& toolkit) {
  ConvertMarkup(text, toolkit.ReadSetting(kArticleImageHostSetting));
}

}  // namespace lawsearch::record
