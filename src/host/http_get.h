// A small HTTP/1.1 client for the command-line tools: one GET to a server given by an
// http:// address, with a time limit, the answer body returned as bytes.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::host {

struct HttpAddress {
  std::string host;
  std::string port = "80";
  std::string path = "/";  // without a query
};

// Reads "http://host[:port][/path]"; false with *error for any other form (https, a
// query or fragment, user information, an empty host).
bool ParseHttpAddress(std::string_view url, HttpAddress* address, std::string* error);

// GETs `target` (path and query, already URL-encoded) from `address`. True when an
// answer came: its status and body (at most `max_body` bytes). False with *error when
// the server cannot be reached, answers no HTTP or takes longer than `timeout_ms`.
bool HttpGet(const HttpAddress& address, const std::string& target, long timeout_ms, std::size_t max_body,
             int* status, std::string* body, std::string* error);

}  // namespace lawsearch::host
