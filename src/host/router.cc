/*
 * Picks the answer for a request by its path: the module URL first, then the site's routes in
 * order, the redirect from "/", the assets, and at last a 404. The first match wins, so a route
 * equal to the module URL is never reached. Handlers go through Run, which turns standard
 * exceptions into a 500.
 */
#include "host/router.h"

#include <boost/beast/core/string.hpp>
#include <exception>
#include <string_view>

#include "host/plain_response.h"
#include "host/static_files.h"

namespace lawsearch::host {

namespace {

constexpr std::string_view kAssetPrefix = "/weblaw/";

// URL paths match without regard to ASCII case, as the original web server's do.
bool SamePath(std::string_view a, std::string_view b) { return boost::beast::iequals(a, b); }

frame::Response NotAllowed(std::string_view allow) {
  frame::Response r = PlainResponse(405, "Method Not Allowed");
  r.headers.emplace_back("Allow", std::string(allow));
  return r;
}

frame::Response Run(const Handler& handler, HttpRequest& request, const Peer& peer) {
  try {
    // Building the request happens inside the try too, so its failure also gives a 500. It moves
    // the body out, so `request` cannot be handled twice.
    return handler(MakeRequest(request, peer));
  } catch (const std::exception&) {
    return PlainResponse(500, "Internal Server Error");
  }
}

}  // namespace

frame::Response Answer(const Site& site, HttpRequest& request, const Peer& peer) {
  std::string_view path, query;
  SplitTarget(request.target(), &path, &query);
  std::string_view method = request.method_string();
  bool read_only = method == "GET" || method == "HEAD";
  if (SamePath(path, site.module_url)) {
    if (!read_only && method != "POST") return NotAllowed("GET, HEAD, POST");
    return Run(site.extension, request, peer);
  }
  // Routes get every method; refusing one is left to the handler.
  for (const Route& route : site.routes) {
    if (SamePath(path, route.path)) return Run(route.handler, request, peer);
  }
  if (path == "/") {
    if (!read_only) return NotAllowed("GET, HEAD");
    frame::Response r = PlainResponse(302, "Found");
    r.headers.emplace_back("Location", site.module_url + "?" + site.start_command);
    return r;
  }
  // The length must exceed the prefix, so "/weblaw/" alone falls through to the 404 and ServeAsset
  // gets a non-empty name.
  if (path.size() > kAssetPrefix.size() && SamePath(path.substr(0, kAssetPrefix.size()), kAssetPrefix)) {
    if (!read_only) return NotAllowed("GET, HEAD");
    try {
      return ServeAsset(site.weblaw_dir, site.generated, path.substr(kAssetPrefix.size()));
    } catch (const std::exception&) {
      return PlainResponse(500, "Internal Server Error");
    }
  }
  return PlainResponse(404, "Not Found");
}

}  // namespace lawsearch::host
