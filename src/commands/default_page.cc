/*
 * Builds a short HTML page from three configured lines and a support link, with a built-in text in
 * place of each empty setting. The settings are read again for each request, and the page is
 * assembled in one string before it is written to the context.
 */
#include "commands/default_page.h"

#include <string>
#include <string_view>
#include <vector>

#include "frame/html_escape.h"

namespace lawsearch::commands {

namespace {

constexpr std::string_view kTitleStart = "<html><head><title>";
constexpr std::string_view kDefaultTitle = "Default MFC Web Server Extension";
constexpr std::string_view kTitleEnd = "</title></head><body>";
constexpr std::string_view kEndContent = "</body></html>";

// The product's own lines, used when the settings leave them out.
constexpr std::string_view kBanner1 = "TrsLexoraNet 法律法规数据库检索服务";
constexpr std::string_view kBanner2 = "lawsearch 版本 1.0";
constexpr std::string_view kContact = "技术支持:";
constexpr std::string_view kSupportUrl = "https://www.velquist.example/support/";

// Returns a reference to one of its arguments, so both must outlive the result; the static strings
// in kFallback do.
const std::string& Or(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

}  // namespace

void Default(frame::SearchExtension& ext, frame::Context& ctx) {
  static const std::string kFallback[] = {std::string(kBanner1), std::string(kBanner2), std::string(kContact),
                                          std::string(kSupportUrl)};
  // The order of these names fixes the indexes below and must match kFallback: index 3 is the
  // support URL in both.
  std::vector<std::string> lines = ext.ReadSettings({"banner1", "banner2", "contact", "supporturl"});
  std::string url = frame::EscapeHtml(Or(lines[3], kFallback[3]));
  std::string page;
  page.reserve(320);
  page.append(kTitleStart).append(kDefaultTitle).append(kTitleEnd);
  page.append(Or(lines[0], kFallback[0])).append("<br>");
  page.append(Or(lines[1], kFallback[1])).append("<br>");
  page.append(Or(lines[2], kFallback[2])).append(" <a href=\"").append(url).append("\">").append(url).append("</a>");
  page.append(kEndContent);
  ctx.Write(page);
}

}  // namespace lawsearch::commands
