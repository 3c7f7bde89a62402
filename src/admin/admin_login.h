// The administrator login test: a request is the administrator's when it carries the
// administrator cookie with the administrator token.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::admin {

// The administrator cookie's name.
inline constexpr std::string_view kAdminCookie = "Kelvo";
// Setting (after "edn15"): "1" marks the cookie Secure, for installations behind TLS.
inline constexpr std::string_view kSecureCookieSetting = "securecookie";
// A header block (ALL_HTTP) longer than this is not the administrator's.
inline constexpr std::size_t kHeaderBlockLimit = 16 * 1024;

struct Cookie {
  std::string name;
  std::string value;
};

// The cookies of the HTTP_COOKIE lines of an ALL_HTTP block ("HTTP_<NAME>:<value>"
// lines): pairs "name=value" separated by ';', spaces before a name skipped, a value
// running to ';', the end of the line or the end of the data.
std::vector<Cookie> CookiesFromHeaders(std::string_view all_http);

// True when a cookie named exactly "Kelvo" has a value whose hash is the token hash of
// the settings. No token hash set, or a header block over the limit: false.
bool IsAdministrator(const frame::SearchExtension& ext, const frame::Context& ctx);

// The Set-Cookie value that gives the administrator cookie the value `token`, kept by
// the browser for its session only, never sent by script or from other sites.
std::string AdminCookieHeader(const frame::SearchExtension& ext, std::string_view token);
// The Set-Cookie value that makes the browser drop the administrator cookie.
std::string ExpiredAdminCookieHeader(const frame::SearchExtension& ext);

}  // namespace lawsearch::admin
