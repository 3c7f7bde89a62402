#include "host/header_checks.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <string_view>

namespace lawsearch::host {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// The transfer codings of the HTTP registry. Only chunked is taken; the others are
// known, so a request naming one is malformed here rather than unimplemented.
constexpr std::string_view kKnownCodings[] = {"chunked", "compress", "deflate", "gzip", "x-compress", "x-gzip"};

bool KnownCoding(std::string_view name) {
  for (std::string_view known : kKnownCodings) {
    if (beast::iequals(name, known)) return true;
  }
  return false;
}

}  // namespace

int HeaderConformanceStatus(const HttpRequest& request) {
  std::size_t hosts = request.count(http::field::host);
  if (hosts > 1 || (hosts == 0 && request.version() >= 11)) return 400;
  std::size_t encodings = request.count(http::field::transfer_encoding);
  if (encodings == 0) return 0;
  auto [first, last] = request.equal_range(http::field::transfer_encoding);
  for (auto it = first; it != last; ++it) {
    for (const auto& coding : http::ext_list(it->value())) {
      if (!KnownCoding(coding.first)) return 501;
    }
  }
  if (encodings == 1 && beast::iequals(request[http::field::transfer_encoding], "chunked")) return 0;
  return 400;
}

}  // namespace lawsearch::host
