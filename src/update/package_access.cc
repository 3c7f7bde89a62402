/*
 * Decides whether a request may update. MayUpdate refuses a cross-site request before anything
 * else, then lets the first matching ground decide: an unproxied loopback peer, a configured
 * address range, or an administrator's login.
 */
#include "update/package_access.h"

#include <string>

#include "admin/address.h"
#include "admin/admin_login.h"
#include "admin/request_origin.h"
#include "text/trim.h"

namespace lawsearch::update {

bool IsLoopbackAddress(std::string_view address) {
  if (address == "::1") return true;
  // 127.0.0.0/8; the host gives IPv4-mapped peers in their IPv4 form.
  if (!address.starts_with("127.")) return false;
  // The prefix says nothing about the rest of the text, so the normalised form must pass the list
  // check too.
  return admin::IsListAddress(admin::NormaliseAddress(address));
}

bool InUpdateRanges(std::string_view ranges, std::string_view address) {
  std::string normalised = admin::NormaliseAddress(address);
  if (!admin::IsListAddress(normalised)) return false;
  while (!ranges.empty()) {
    std::size_t comma = ranges.find(',');
    std::string_view item = text::TrimBlanks(ranges.substr(0, comma));
    // Steps past the item before it is checked, so that skipping a malformed one still moves the
    // loop on.
    ranges = comma == std::string_view::npos ? std::string_view() : ranges.substr(comma + 1);
    std::size_t dash = item.find('-');
    std::string_view begin = text::TrimBlanks(item.substr(0, dash));
    std::string_view end = dash == std::string_view::npos ? begin : text::TrimBlanks(item.substr(dash + 1));
    if (!admin::IsListAddress(begin) || !admin::IsListAddress(end)) continue;
    if (begin <= normalised && normalised <= end) return true;
  }
  return false;
}

namespace {
// A request a proxy passed on: its peer address is the proxy's, not the client's.
bool Proxied(const frame::Context& ctx) {
  for (std::string_view header : {"HTTP_X_FORWARDED_FOR", "HTTP_FORWARDED", "HTTP_X_REAL_IP"}) {
    if (!ctx.ServerVariable(header).empty()) return true;
  }
  return false;
}
}  // namespace

bool MayUpdate(frame::SearchExtension& ext, const frame::Context& ctx) {
  if (admin::IsCrossSite(ctx)) return false;
  std::string address = ctx.ServerVariable("REMOTE_ADDR");
  if (IsLoopbackAddress(address) && !Proxied(ctx)) return true;
  if (InUpdateRanges(ext.ReadSetting(kUpdateClientsSetting), address)) return true;
  return admin::IsAdministrator(ext, ctx);
}

}  // namespace lawsearch::update
