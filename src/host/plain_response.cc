/*
 * Builds a text response labelled GBK; the text is copied, so the caller's view may expire
 * afterwards.
 */
#include "host/plain_response.h"

#include <string>

namespace lawsearch::host {

frame::Response PlainResponse(int status, std::string_view text) {
  frame::Response r;
  r.status = status;
  r.headers.emplace_back("Content-Type", "text/plain; charset=GBK");
  r.body = std::string(text) + "\n";
  return r;
}

}  // namespace lawsearch::host
