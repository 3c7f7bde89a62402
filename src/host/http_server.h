// The HTTP/1.1 server: keep-alive connections read and written by a few I/O threads,
// requests answered on a bounded pool of worker threads, limits and timeouts that no
// client can get around, and a graceful stop on SIGINT/SIGTERM.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/access_log.h"
#include "host/site.h"

namespace lawsearch::host {

struct ServerOptions {
  std::string address = "127.0.0.1";  // "::" listens on IPv6 and IPv4
  unsigned short port = 8080;          // 0: any free port
  int worker_threads = 4;
  int io_threads = 1;
  std::size_t queue_limit = 1000;      // requests waiting for a worker; 503 beyond
  std::size_t max_request_line = 32 * 1024;  // 414 beyond
  std::size_t max_header_bytes = 16 * 1024;  // 431 beyond
  std::size_t max_body_bytes = 1024 * 1024;  // 413 beyond
  // Milliseconds (this header stays free of <chrono>, which GBK literals cannot build).
  // To the end of the headers from the first byte (a new connection: from the accept),
  // and again for the body.
  long header_timeout_ms = 10000;
  long idle_timeout_ms = 60000;    // between requests of a connection
  long write_timeout_ms = 60000;
  long stop_grace_ms = 30000;      // in-flight requests after a stop; then the process exits
  // Open connections in all and per client (an IPv4 address, an IPv6 /64); a new
  // connection beyond either is closed at once.
  std::size_t max_connections = 10000;
  std::size_t max_client_connections = 256;
  // The server's own messages (a limit reached, a forced exit), one line each.
  std::function<void(std::string_view)> notice;
};

class HttpServer {
 public:
  HttpServer(ServerOptions options, Site site, AccessLog* log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the listening socket; false with a clear text on failure.
  bool Listen(std::string* error);
  unsigned short port() const;

  // Serves until Stop() or SIGINT/SIGTERM, then finishes the requests in flight and
  // returns. When requests still run after the stop grace, the process exits with
  // status 1 instead: a handler that never returns cannot keep it alive.
  void Run();
  // Thread-safe.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lawsearch::host
