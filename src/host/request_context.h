// Turns an HTTP request into the request a handler sees: method, query, body and
// the server variables (REMOTE_ADDR, ALL_HTTP, HTTP_<NAME>, ...).
#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string>
#include <string_view>

#include "frame/context.h"

namespace lawsearch::host {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

struct Peer {
  std::string remote_addr;  // see PeerAddress
  unsigned short remote_port = 0;
  std::string local_addr;
  unsigned short local_port = 0;
};

// The address as text; an IPv4 client on a dual-stack socket as a plain dotted quad.
std::string PeerAddress(const boost::asio::ip::address& address);

// "HTTP_" + the header name upper-cased with '-' as '_'.
std::string HttpVariableName(std::string_view header_name);

// The path and the query string of a request target (origin or absolute form).
void SplitTarget(std::string_view target, std::string_view* path, std::string_view* query);

// The handler's request; takes the body out of `request`.
frame::Request MakeRequest(HttpRequest& request, const Peer& peer);

}  // namespace lawsearch::host
