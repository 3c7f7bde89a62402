#include "host/request_context.h"

namespace lawsearch::host {

namespace http = boost::beast::http;

std::string PeerAddress(const boost::asio::ip::address& address) {
  if (address.is_v6()) {
    boost::asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  }
  return address.to_string();
}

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
  auto& vars = out.server_variables;
  std::string all_http;
  for (const auto& field : request) {
    std::string name = HttpVariableName(field.name_string());
    std::string_view value = field.value();
    all_http += name;
    all_http += ':';
    all_http += value;
    all_http += '\n';
    auto [it, fresh] = vars.try_emplace(name, value);
    if (!fresh) {
      // Repeated headers read as one, as a proxy would join them.
      it->second += name == "HTTP_COOKIE" ? "; " : ", ";
      it->second += value;
    }
  }
  auto content_type = request.find(http::field::content_type);
  if (content_type != request.end()) out.content_type = std::string(content_type->value());
  vars["ALL_HTTP"] = std::move(all_http);
  vars["REMOTE_ADDR"] = peer.remote_addr;
  vars["REMOTE_HOST"] = peer.remote_addr;
  vars["REMOTE_PORT"] = std::to_string(peer.remote_port);
  vars["LOCAL_ADDR"] = peer.local_addr;
  vars["SERVER_PORT"] = std::to_string(peer.local_port);
  vars["REQUEST_METHOD"] = out.method;
  vars["QUERY_STRING"] = out.query;
  vars["URL"] = std::string(path);
  vars["SCRIPT_NAME"] = std::string(path);
  vars["PATH_INFO"] = std::string(path);
  vars["SERVER_PROTOCOL"] = request.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
  vars["CONTENT_TYPE"] = out.content_type;
  vars["CONTENT_LENGTH"] = std::to_string(out.body.size());
  vars["HTTPS"] = "off";
  auto host = request.find(http::field::host);
  std::string server_name = host == request.end() ? peer.local_addr : std::string(host->value());
  // Host "name:port" or "[v6]:port": the name without the port.
  std::size_t colon = server_name.rfind(':');
  std::size_t bracket = server_name.rfind(']');
  if (colon != std::string::npos &&
      (bracket == std::string::npos ? server_name.find(':') == colon : colon > bracket)) {
    server_name.resize(colon);
  }
  vars["SERVER_NAME"] = server_name;
  return out;
}

}  // namespace lawsearch::host
