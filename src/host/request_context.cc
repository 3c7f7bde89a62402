/*
 * Turns a parsed HTTP request and its peer's addresses into the request a handler sees.
 * MakeRequest splits the target, takes over the body, folds the headers into sorted, unique HTTP_
 * variables and then appends the fixed ones. The path and query stay views into the request's
 * target until they are copied, so the request must outlive them.
 */
#include "host/request_context.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace lawsearch::host {

namespace http = boost::beast::http;

namespace {
// The variables MakeRequest adds besides one per header.
constexpr std::size_t kFixedVariables = 16;
}  // namespace

std::string PeerAddress(const boost::asio::ip::address& address) {
  if (address.is_v6()) {
    boost::asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  }
  return address.to_string();
}

// Only ASCII letters change, whatever the locale: "Accept-Language" gives HTTP_ACCEPT_LANGUAGE.
// Names that differ only in case come out equal, which lets MakeRequest join them.
std::string HttpVariableName(std::string_view header_name) {
  std::string name = "HTTP_";
  for (char c : header_name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '-') c = '_';
    name += c;
  }
  return name;
}

void SplitTarget(std::string_view target, std::string_view* path, std::string_view* query) {
  // Absolute form "http://host/path?query": drop the scheme and authority.
  if (target.substr(0, 7) == "http://" || target.substr(0, 8) == "https://") {
    std::size_t slash = target.find('/', target.find("//") + 2);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  std::size_t q = target.find('?');
  *path = target.substr(0, q);
  *query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
  // A fragment is not part of the query: "/a?x=1#top" gives "x=1".
  std::size_t hash = query->find('#');
  if (hash != std::string_view::npos) *query = query->substr(0, hash);
}

frame::Request MakeRequest(HttpRequest& request, const Peer& peer) {
  frame::Request out;
  std::string_view path, query;
  SplitTarget(request.target(), &path, &query);
  out.method = std::string(request.method_string());
  out.query = std::string(query);
  out.body = std::move(request.body());
  std::vector<frame::ServerVariables::value_type> vars;
  vars.reserve(std::distance(request.begin(), request.end()) + kFixedVariables);
  std::string all_http;
  for (const auto& field : request) {
    std::string name = HttpVariableName(field.name_string());
    std::string_view value = field.value();
    // ALL_HTTP is built before the name is moved away below, and keeps repeated headers as
    // separate lines in arrival order.
    all_http += name;
    all_http += ':';
    all_http += value;
    all_http += '\n';
    vars.emplace_back(std::move(name), std::string(value));
  }
  // Repeated headers read as one, in the order they came, as a proxy would join them.
  // Sorted first, so that many headers cost no more than a sort.
  std::stable_sort(vars.begin(), vars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // `last` is the end of the merged part. With A, A, B the second A is appended to the first and B
  // moves down one slot; the ++last test also avoids moving an entry onto itself.
  auto last = vars.begin();
  for (auto it = vars.begin(); it != vars.end(); ++it) {
    if (it == vars.begin()) continue;
    if (it->first == last->first) {
      last->second += last->first == "HTTP_COOKIE" ? "; " : ", ";
      last->second += it->second;
    } else if (++last != it) {
      *last = std::move(*it);
    }
  }
  if (!vars.empty()) vars.erase(last + 1, vars.end());
  auto content_type = request.find(http::field::content_type);
  if (content_type != request.end()) out.content_type = std::string(content_type->value());
  auto host = request.find(http::field::host);
  std::string server_name = host == request.end() ? peer.local_addr : std::string(host->value());
  // Host "name:port" or "[v6]:port": the name without the port.
  std::size_t colon = server_name.rfind(':');
  std::size_t bracket = server_name.rfind(']');
  // Without brackets only a single colon marks a port, so a bare "::1" from the local address
  // stays whole. With brackets the colon must follow them: "[::1]:80" becomes "[::1]", and "[::1]"
  // is kept.
  if (colon != std::string::npos &&
      (bracket == std::string::npos ? server_name.find(':') == colon : colon > bracket)) {
    server_name.resize(colon);
  }
  // None of these names starts with "HTTP_", so none is taken by a header.
  auto add = [&vars](const char* name, std::string value) { vars.emplace_back(name, std::move(value)); };
  add("HTTPS", "off");
  add("CONTENT_TYPE", out.content_type);
  // Counted from the body itself, so it is right even when the client sent no Content-Length.
  add("CONTENT_LENGTH", std::to_string(out.body.size()));
  add("ALL_HTTP", std::move(all_http));
  add("LOCAL_ADDR", peer.local_addr);
  add("PATH_INFO", std::string(path));
  add("QUERY_STRING", out.query);
  add("REMOTE_ADDR", peer.remote_addr);
  add("REMOTE_HOST", peer.remote_addr);
  add("REMOTE_PORT", std::to_string(peer.remote_port));
  add("REQUEST_METHOD", out.method);
  add("SCRIPT_NAME", std::string(path));
  add("SERVER_NAME", std::move(server_name));
  add("SERVER_PORT", std::to_string(peer.local_port));
  add("SERVER_PROTOCOL", request.version() == 10 ? "HTTP/1.0" : "HTTP/1.1");
  add("URL", std::string(path));
  out.server_variables = frame::ServerVariables(std::move(vars));
  return out;
}

}  // namespace lawsearch::host
