// A small blocking HTTP client over a raw socket, for end-to-end tests: it sends
// exactly the bytes a test gives, well-formed or not.
#pragma once

#include <map>
#include <string>

namespace lawsearch::testing {

struct HttpReply {
  int status = 0;  // 0: no (complete) answer
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

class HttpConnection {
 public:
  // Connects to 127.0.0.1:`port` from the loopback address `from` (127.0.0.1 when
  // empty); every read waits at most `timeout_ms`.
  HttpConnection(int port, int timeout_ms = 10000, const std::string& from = "");
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // Reads one response (Content-Length bodies); an answer to HEAD has no body.
  HttpReply Read(bool head = false);
  HttpReply Get(const std::string& target);  // keep-alive GET
  // True when the server closes the connection within `timeout_ms`.
  bool ClosedWithin(int timeout_ms);

 private:
  int fd_ = -1;
  int timeout_ms_;
  std::string buffer_;
};

// One GET on a fresh connection.
HttpReply GetOnce(int port, const std::string& target);

}  // namespace lawsearch::testing
