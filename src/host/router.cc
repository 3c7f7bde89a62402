#include "host/router.h"

#include <exception>
#include <string_view>

#include "host/static_files.h"

namespace lawsearch::host {

namespace {

constexpr std::string_view kAssetPrefix = "/weblaw/";
constexpr std::string_view kStartCommand = "?ShowSearchForm";

// URL paths match without regard to ASCII case, as the original web server's do.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

frame::Response Status(int status, std::string_view text) {
  frame::Response r;
  r.status = status;
  r.headers.emplace_back("Content-Type", "text/plain; charset=GBK");
  r.body = std::string(text) + "\n";
  return r;
}

frame::Response NotAllowed(std::string_view allow) {
  frame::Response r = Status(405, "Method Not Allowed");
  r.headers.emplace_back("Allow", std::string(allow));
  return r;
}

frame::Response Run(const Handler& handler, HttpRequest& request, const Peer& peer) {
  try {
    return handler(MakeRequest(request, peer));
  } catch (const std::exception&) {
    return Status(500, "Internal Server Error");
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
  for (const Route& route : site.routes) {
    if (SamePath(path, route.path)) return Run(route.handler, request, peer);
  }
  if (path == "/") {
    if (!read_only) return NotAllowed("GET, HEAD");
    frame::Response r = Status(302, "Found");
    r.headers.emplace_back("Location", site.module_url + std::string(kStartCommand));
    return r;
  }
  if (path.size() > kAssetPrefix.size() && SamePath(path.substr(0, kAssetPrefix.size()), kAssetPrefix)) {
    if (!read_only) return NotAllowed("GET, HEAD");
    try {
      return ServeAsset(site.weblaw_dir, site.generated, path.substr(kAssetPrefix.size()));
    } catch (const std::exception&) {
      return Status(500, "Internal Server Error");
    }
  }
  return Status(404, "Not Found");
}

}  // namespace lawsearch::host
