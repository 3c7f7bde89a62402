// The administrator login test: a request is the administrator's when it carries the
// administrator cookie with the token of a live login (see frame::LoginSessions).
#pragma once

#include <optional>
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
// Settings (after "edn15"): seconds a login may stay unused, and seconds it lasts at most.
inline constexpr std::string_view kLoginIdleSetting = "adminidletimeout";
inline constexpr std::string_view kLoginLifetimeSetting = "adminlifetime";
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

// True when a cookie named exactly "Kelvo" carries the token of a login that is live
// under the login marker of the settings (which counts it as used). No marker set, or
// a header block over the limit: false.
bool IsAdministrator(frame::SearchExtension& ext, const frame::Context& ctx);

// Begins a login made under the settings' login marker `marker`; its token, which the
// cookie is to carry, or nullopt when no token could be made.
std::optional<std::string> BeginLogin(frame::SearchExtension& ext, const std::string& marker);

// Ends the logins whose tokens the administrator cookies of `all_http` carry.
void EndLogins(frame::SearchExtension& ext, std::string_view all_http);

// The Set-Cookie value that gives the administrator cookie the value `token`, kept by
// the browser for its session only, never sent by script or from other sites.
std::string AdminCookieHeader(const frame::SearchExtension& ext, std::string_view token);
// The Set-Cookie value that makes the browser drop the administrator cookie.
std::string ExpiredAdminCookieHeader(const frame::SearchExtension& ext);

}  // namespace lawsearch::admin
