// The request context a command handler gets: what the client sent, the server
// variables, and the response the handler builds. Requests and responses are values;
// the host turns them into HTTP.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/file_body.h"
#include "frame/server_variables.h"

namespace lawsearch::frame {

struct Request {
  std::string method;        // "GET", "POST", ...
  std::string query;         // the query string after '?', undecoded
  std::string body;          // the request body (a form body for POST)
  std::string content_type;  // of the body
  // REMOTE_ADDR, ALL_HTTP ("HTTP_<NAME>:<value>" lines), and the like.
  ServerVariables server_variables;
};

struct Response {
  int status = 200;
  // Header lines other than Content-Length, in order.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // When set, the body is this file's bytes instead (`body` stays empty).
  std::shared_ptr<const FileBody> file;
};

inline constexpr std::string_view kPageContentType = "text/html; charset=GBK";

class Context {
 public:
  explicit Context(const Request& request) : request_(request) {}

  const Request& request() const { return request_; }

  // A server variable by name, empty when unknown.
  std::string ServerVariable(std::string_view name) const;

  // The output stream: appends `text` to the page; an empty text writes nothing.
  void Write(std::string_view text);

  // Downloads: replaces the page's status and headers by the handler's own
  // (e.g. status 200 with "Content-Type" and "Content-Disposition").
  void SendHeaders(int status, std::vector<std::pair<std::string, std::string>> headers);
  // Adds one header to whatever is sent (e.g. "Set-Cookie").
  void AddHeader(std::string name, std::string value);
  // Writes bytes straight to the client, after the headers.
  void WriteClient(std::string_view bytes);

  // The response as built so far; pages get "Content-Type: text/html; charset=GBK"
  // unless the handler sent headers of its own.
  Response TakeResponse();

 private:
  const Request& request_;
  std::string out_;
  bool own_headers_ = false;
  int status_ = 200;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::vector<std::pair<std::string, std::string>> extra_headers_;
};

}  // namespace lawsearch::frame
