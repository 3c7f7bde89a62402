#include "host/http_get.h"

#include <chrono>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace lawsearch::host {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

bool ParseHttpAddress(std::string_view url, HttpAddress* address, std::string* error) {
  constexpr std::string_view kScheme = "http://";
  if (url.substr(0, kScheme.size()) != kScheme) {
    *error = "the address must start with http://";
    return false;
  }
  std::string_view rest = url.substr(kScheme.size());
  if (rest.find_first_of("?#@") != std::string_view::npos) {
    *error = "the address must be http://host[:port]/path, without a query, fragment or user";
    return false;
  }
  std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  // The fields are filled in as parsing goes, so after a false return *address may hold parts of
  // the rejected text.
  address->path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  std::size_t colon = authority.rfind(':');
  // An IPv6 host contains colons itself, so the port colon counts only right after the bracket:
  // "[::1]:8080" has its "]" at 4 and its colon at 5, giving host "::1" and port "8080".
  if (!authority.empty() && authority.front() == '[') {  // [IPv6]:port
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      *error = "unclosed [ in the address";
      return false;
    }
    address->host = std::string(authority.substr(1, close - 1));
    colon = close + 1 < authority.size() && authority[close + 1] == ':' ? close + 1 : std::string_view::npos;
  } else {
    address->host = std::string(authority.substr(0, colon));
  }
  address->port = colon == std::string_view::npos ? "80" : std::string(authority.substr(colon + 1));
  // The order matters: std::stoi throws on an empty or non-numeric text and on a value too large
  // for int, and the checks before it rule these out.
  bool port_ok = !address->port.empty() && address->port.size() <= 5 &&
                 address->port.find_first_not_of("0123456789") == std::string::npos &&
                 std::stoi(address->port) >= 1 && std::stoi(address->port) <= 65535;
  if (address->host.empty() || !port_ok) {
    *error = "the address names no host or no valid port";
    return false;
  }
  return true;
}

bool HttpGet(const HttpAddress& address, const std::string& target, long timeout_ms, std::size_t max_body,
             int* status, std::string* body, std::string* error) {
  try {
    asio::io_context io;
    tcp::resolver resolver(io);
    beast::tcp_stream stream(io);
    beast::error_code ec;
    auto endpoints = resolver.resolve(address.host, address.port, ec);
    if (ec) {
      *error = "cannot resolve " + address.host + ": " + ec.message();
      return false;
    }
    stream.expires_after(std::chrono::milliseconds(timeout_ms));
    // Tries the resolved endpoints in turn until one accepts; `ec` is set when none does.
    stream.connect(endpoints, ec);
    if (ec) {
      *error = "cannot connect to " + address.host + ":" + address.port + ": " + ec.message();
      return false;
    }
    http::request<http::empty_body> request{http::verb::get, target, 11};
    request.set(http::field::host, address.host);
    request.set(http::field::user_agent, "lawsearch-update");
    request.set(http::field::connection, "close");
    // Beast's synchronous calls do not honour the stream's time limit; the asynchronous
    // ones do, so one request runs its steps on the context until done or timed out.
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // A longer body makes the read fail, so the caller gets false and never a truncated body.
    parser.body_limit(max_body);
    // Holds the outcome of the last step that ran: a failed write starts no read, so its error
    // stays here for the check after the run.
    beast::error_code step;
    // Set once for both steps, so writing the request and reading the whole answer share one
    // `timeout_ms`.
    stream.expires_after(std::chrono::milliseconds(timeout_ms));
    http::async_write(stream, request, [&](beast::error_code e, std::size_t) {
      step = e;
      if (!e) http::async_read(stream, buffer, parser, [&](beast::error_code r, std::size_t) { step = r; });
    });
    // Returns when no handler is left, so the locals the handlers capture by reference outlive
    // them.
    io.run();
    if (step) {
      *error = "no answer from " + address.host + ":" + address.port + ": " + step.message();
      return false;
    }
    *status = static_cast<int>(parser.get().result_int());
    *body = std::move(parser.get().body());
    // The answer is already in hand, so an error from the shutdown is ignored. Any HTTP status
    // counts as success here, a 404 included; judging it is left to the caller.
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    return true;
  } catch (const std::exception& e) {
    *error = std::string("HTTP request failed: ") + e.what();
    return false;
  }
}

}  // namespace lawsearch::host
