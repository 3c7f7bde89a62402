#include "admin/request_origin.h"

#include <string>

#include "text/ascii_case.h"

namespace lawsearch::admin {

namespace {

constexpr std::string_view kOrigin = "HTTP_ORIGIN";
constexpr std::string_view kFetchSite = "HTTP_SEC_FETCH_SITE";
constexpr std::string_view kReferer = "HTTP_REFERER";
constexpr std::string_view kHost = "HTTP_HOST";

// The default port of a scheme SiteOf accepts; empty for any other scheme.
std::string_view DefaultPort(std::string_view scheme) {
  if (scheme == "http") return "80";
  if (scheme == "https") return "443";
  return {};
}

// Whether "host[:port]" has the port (a colon after the "]" of an IPv6 address).
bool HasPort(std::string_view authority) {
  std::size_t colon = authority.rfind(':');
  std::size_t bracket = authority.rfind(']');
  return colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
}

// Whether the Host header names `site` (a SiteOf result), with or without the default
// port of `scheme`.
bool HostIs(std::string_view host, std::string_view site, std::string_view scheme) {
  std::string h = text::FoldCase(host);
  if (h == site) return true;
  return !HasPort(site) && h == std::string(site) + ":" + std::string(DefaultPort(scheme));
}

std::string_view SchemeOf(std::string_view url) {
  std::size_t sep = url.find("://");
  return sep == std::string_view::npos ? std::string_view() : url.substr(0, sep);
}

// Whether `url` (an origin or an address) is of the site the request went to.
bool SameSite(const frame::Context& ctx, std::string_view url) {
  std::string site = SiteOf(url);
  std::string host = ctx.ServerVariable(kHost);
  if (site.empty() || host.empty()) return false;
  return HostIs(host, site, text::FoldCase(SchemeOf(url)));
}

}  // namespace

std::string SiteOf(std::string_view url) {
  std::string scheme = text::FoldCase(SchemeOf(url));
  std::string_view port_default = DefaultPort(scheme);
  if (port_default.empty()) return {};
  std::string_view rest = url.substr(scheme.size() + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  std::string site = text::FoldCase(authority);
  // The scheme's default port is dropped, as browsers drop it from origins.
  std::size_t colon = site.rfind(':');
  if (HasPort(site) && std::string_view(site).substr(colon + 1) == port_default) site.resize(colon);
  return site;
}

bool IsCrossSite(const frame::Context& ctx) {
  std::string origin = ctx.ServerVariable(kOrigin);
  if (!origin.empty()) return !SameSite(ctx, origin);  // "null" (an opaque origin) is no site
  std::string fetch_site = text::FoldCase(ctx.ServerVariable(kFetchSite));
  if (!fetch_site.empty()) return fetch_site != "same-origin" && fetch_site != "none";
  std::string referer = ctx.ServerVariable(kReferer);
  if (!referer.empty()) return !SameSite(ctx, referer);
  return false;
}

}  // namespace lawsearch::admin
