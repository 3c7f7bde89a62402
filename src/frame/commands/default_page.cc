/*
 * Writes a small fixed HTML page: two banner lines and a contact line with a support link. Each of
 * these texts comes from the settings through SettingOr, or from the constants here when the
 * setting is empty.
 */
#include "frame/commands/default_page.h"

#include <string>
#include <string_view>

#include "frame/commands/html_escape.h"

namespace lawsearch::frame {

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

// ReadSetting gives an empty string for a missing setting, so one set to nothing also gets the
// fallback.
std::string SettingOr(const SearchExtension& ext, std::string_view name, std::string_view fallback) {
  std::string value = ext.ReadSetting(name);
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

void Default(SearchExtension& ext, Context& ctx) {
  ctx.Write(kTitleStart);
  ctx.Write(kDefaultTitle);
  ctx.Write(kTitleEnd);
  ctx.Write(SettingOr(ext, "banner1", kBanner1) + "<br>");
  ctx.Write(SettingOr(ext, "banner2", kBanner2) + "<br>");
  // Escaped once and used twice, inside the quoted href and as the link's text; an "&" in the
  // address becomes "&amp;" in both.
  std::string url = EscapeHtml(SettingOr(ext, "supporturl", kSupportUrl));
  ctx.Write(SettingOr(ext, "contact", kContact) + " <a href=\"" + url + "\">" + url + "</a>");
  ctx.Write(kEndContent);
}

}  // namespace lawsearch::frame
