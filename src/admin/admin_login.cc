/*
 * Decides from a request's cookies whether it belongs to a live login, and begins and ends logins.
 * The header block is split into cookies, those with the administrator's name are picked out, and
 * each value is digested before it reaches ext.m_adminLogins, the state these functions share. The
 * Set-Cookie texts are built apart from that, so whoever begins or ends a login must also send the
 * matching header.
 */
#include "admin/admin_login.h"

#include "admin/admin_token.h"

namespace lawsearch::admin {

namespace {
constexpr std::string_view kCookieLine = "HTTP_COOKIE";

// A piece without '=' is dropped, and only the first '=' splits: "a=1; b=x=y" gives a with "1" and
// b with "x=y".
void ParseCookiePairs(std::string_view line, std::vector<Cookie>& out) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::size_t end = line.find(';', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string_view pair = line.substr(pos, end - pos);
    std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos) {
      out.push_back({std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1))});
    }
    pos = end + 1;
  }
}
}  // namespace

std::vector<Cookie> CookiesFromHeaders(std::string_view all_http) {
  std::vector<Cookie> cookies;
  std::size_t pos = 0;
  while (pos < all_http.size()) {
    std::size_t eol = all_http.find_first_of("\r\n", pos);
    if (eol == std::string_view::npos) eol = all_http.size();
    std::string_view line = all_http.substr(pos, eol - pos);
    // The colon must follow at once, or a longer header name with the same beginning would match
    // too.
    if (line.substr(0, kCookieLine.size()) == kCookieLine && line.size() > kCookieLine.size() &&
        line[kCookieLine.size()] == ':') {
      ParseCookiePairs(line.substr(kCookieLine.size() + 1), cookies);
    }
    // Between "\r" and "\n" this leaves an empty line, which matches nothing.
    pos = eol + 1;
  }
  return cookies;
}

namespace {
// The values of the administrator cookies of a header block within the limit.
std::vector<std::string> AdminCookieValues(std::string_view all_http) {
  std::vector<std::string> values;
  if (all_http.size() > kHeaderBlockLimit) return values;
  for (Cookie& c : CookiesFromHeaders(all_http)) {
    if (c.name == kAdminCookie) values.push_back(std::move(c.value));
  }
  return values;
}
}  // namespace

bool IsAdministrator(frame::SearchExtension& ext, const frame::Context& ctx) {
  std::string marker = ext.ReadSetting(kLoginMarkerSetting);
  if (marker.empty()) return false;
  // A request may carry several cookies of this name; one live token is enough.
  for (const std::string& token : AdminCookieValues(ctx.ServerVariable("ALL_HTTP"))) {
    if (ext.m_adminLogins.Use(TokenDigest(token), marker)) return true;
  }
  return false;
}

std::optional<std::string> BeginLogin(frame::SearchExtension& ext, const std::string& marker) {
  std::optional<std::string> token = NewLoginToken();
  if (token) ext.m_adminLogins.Begin(TokenDigest(*token), marker);
  return token;
}

void EndLogins(frame::SearchExtension& ext, std::string_view all_http) {
  for (const std::string& token : AdminCookieValues(all_http)) ext.m_adminLogins.End(TokenDigest(token));
}

namespace {
// Setting and expiring share this function because a browser replaces a cookie only when name and
// path agree.
std::string CookieHeader(const frame::SearchExtension& ext, std::string_view value, bool expire) {
  std::string header = std::string(kAdminCookie) + "=" + std::string(value);
  if (expire) header += "; Max-Age=0";
  header += "; Path=/; HttpOnly; SameSite=Strict";
  if (ext.ReadSetting(kSecureCookieSetting) == "1") header += "; Secure";
  return header;
}
}  // namespace

std::string AdminCookieHeader(const frame::SearchExtension& ext, std::string_view token) {
  return CookieHeader(ext, token, false);
}

std::string ExpiredAdminCookieHeader(const frame::SearchExtension& ext) {
  return CookieHeader(ext, "", true);
}

}  // namespace lawsearch::admin
