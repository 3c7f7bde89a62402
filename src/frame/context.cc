/*
 * Collects a handler's output in memory and hands it over as one Response. Nothing is sent before
 * TakeResponse, so headers may still be set after body text was written.
 */
#include "frame/context.h"

namespace lawsearch::frame {

std::string Context::ServerVariable(std::string_view name) const {
  auto it = request_.server_variables.find(name);
  return it == request_.server_variables.end() ? std::string() : it->second;
}

void Context::Write(std::string_view text) {
  if (!text.empty()) out_.append(text);
}

// A later call replaces the status and headers of an earlier one; those from AddHeader are kept
// apart and survive.
void Context::SendHeaders(int status, std::vector<std::pair<std::string, std::string>> headers) {
  own_headers_ = true;
  status_ = status;
  headers_ = std::move(headers);
}

void Context::AddHeader(std::string name, std::string value) {
  extra_headers_.emplace_back(std::move(name), std::move(value));
}

void Context::WriteClient(std::string_view bytes) { out_.append(bytes); }

// Moves the body and headers out, with the added headers following the handler's own or the
// default one.
Response Context::TakeResponse() {
  Response r;
  r.status = status_;
  if (own_headers_) {
    r.headers = std::move(headers_);
  } else {
    r.headers.emplace_back("Content-Type", std::string(kPageContentType));
  }
  for (auto& h : extra_headers_) r.headers.push_back(std::move(h));
  extra_headers_.clear();
  r.body = std::move(out_);
  out_.clear();
  return r;
}

}  // namespace lawsearch::frame
