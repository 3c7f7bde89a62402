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
  auto host = request.find(http::field::host);
  std::string server_name = host == request.end() ? peer.local_addr : std::string(host->value());
  // Host "name:port" or "[v6]:port": the name without the port.
  std::size_t colon = server_name.rfind(':');
  std::size_t bracket = server_name.rfind(']');
  if (colon != std::string::npos &&
      (bracket == std::string::npos ? server_name.find(':') == colon : colon > bracket)) {
    server_name.resize(colon);
  }
  // The header variables all sort between "HTTPS" and "LOCAL_ADDR": the names before
  // them go in at the front in falling order, the rest at the back in rising order,
  // each without a search of the map.
  auto front = [&vars](const char* name, std::string value) { vars.emplace_hint(vars.begin(), name, std::move(value)); };
  auto back = [&vars](const char* name, std::string value) { vars.emplace_hint(vars.end(), name, std::move(value)); };
  front("HTTPS", "off");
  front("CONTENT_TYPE", out.content_type);
  front("CONTENT_LENGTH", std::to_string(out.body.size()));
  front("ALL_HTTP", std::move(all_http));
  back("LOCAL_ADDR", peer.local_addr);
  back("PATH_INFO", std::string(path));
  back("QUERY_STRING", out.query);
  back("REMOTE_ADDR", peer.remote_addr);
  back("REMOTE_HOST", peer.remote_addr);
  back("REMOTE_PORT", std::to_string(peer.remote_port));
  back("REQUEST_METHOD", out.method);
  back("SCRIPT_NAME", std::string(path));
  back("SERVER_NAME", std::move(server_name));
  back("SERVER_PORT", std::to_string(peer.local_port));
  back("SERVER_PROTOCOL", request.version() == 10 ? "HTTP/1.0" : "HTTP/1.1");
  back("URL", std::string(path));
  return out;
}

}  // namespace lawsearch::host
