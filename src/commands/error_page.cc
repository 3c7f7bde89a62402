/*
 * Builds the whole error page as one string, placing the caller's message between fixed pieces of
 * markup. The status alone picks the heading and the advice. The markup carries the ids lx-main
 * and lx-ways, which the closing script looks up, so the two have to change together. The link
 * home is plain HTML, while the way back is added by the script.
 */
#include "commands/error_page.h"

#include <string>

namespace lawsearch::commands {

namespace {

// The page declares gbk, so the text appended here has to be GBK bytes at run time, or browsers
// show it garbled.
constexpr std::string_view kHead =
    "<!DOCTYPE html>\r\n<html lang=\"zh-CN\">\r\n<head>\r\n<meta charset=\"gbk\">\r\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
    "<link rel=\"icon\" href=\"data:,\">\r\n<link rel=\"stylesheet\" href=\"lexora.css\">\r\n";

// The page frame (header, footer) is the one lexora.js draws around every page; the
// way back is offered only where there is a page to go back to.
constexpr std::string_view kFrameScript =
    "<script src=\"lexora.js\" charset=\"gbk\"></script>\r\n"
    "<script>\r\n(function () {\r\n"
    "  var main = document.getElementById(\"lx-main\");\r\n"
    "  if (window.history.length > 1) {\r\n"
    "    var back = document.createElement(\"button\");\r\n"
    "    back.type = \"button\"; back.className = \"lx-button lx-secondary\"; back.textContent = \"返回上一页\";\r\n"
    "    back.addEventListener(\"click\", function () { window.history.back(); });\r\n"
    "    document.getElementById(\"lx-ways\").appendChild(back);\r\n"
    "  }\r\n"
    "  if (window.LX) LX.mount(\"\", main);\r\n"
    "})();\r\n</script>\r\n";

std::string_view Title(int status) { return status >= 500 ? "服务出错" : "请求有误"; }

// Splits at 500 as Title does, so heading and advice agree: 503 suggests a later try, 404 a look
// at the address.
std::string_view Advice(int status) {
  return status >= 500 ? "请稍后再试，或从首页重新开始检索。" : "请检查地址是否完整，或从首页重新开始检索。";
}

}  // namespace

// `home` is appended unescaped right after the "?", so it has to be fit for a query string inside
// an attribute.
frame::Response ErrorPage(int status, std::string_view message_html, std::string_view home) {
  frame::Response r;
  r.status = status;
  r.headers.emplace_back("Content-Type", std::string(frame::kPageContentType));
  std::string& page = r.body;
  page.reserve(1600 + message_html.size());
  page.append(kHead);
  page.append("<title>").append(Title(status)).append(" · Lexora 法律检索</title>\r\n</head>\r\n<body>\r\n");
  page.append("<div id=\"lx-app\">\r\n<main class=\"lx-main lx-narrow\" id=\"lx-main\">\r\n");
  page.append("<div class=\"lx-page-title\"><h1>").append(Title(status)).append("</h1>");
  page.append("<span class=\"lx-meta\">错误 ").append(std::to_string(status)).append("</span></div>\r\n");
  page.append("<p class=\"lx-message lx-error\" role=\"alert\">").append(message_html).append("</p>\r\n");
  page.append("<p>").append(Advice(status)).append("</p>\r\n");
  page.append("<div class=\"lx-actions\" id=\"lx-ways\"><a class=\"lx-button\" href=\"?");
  page.append(home).append("\">回到首页</a></div>\r\n</main>\r\n</div>\r\n");
  // The script runs as soon as it is parsed, so it has to follow the elements it looks up.
  page.append(kFrameScript);
  page.append("</body>\r\n</html>\r\n");
  return r;
}

}  // namespace lawsearch::commands
