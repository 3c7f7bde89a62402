// What HTTP/1.1 requires of a request's header beyond what the parser checks.
#pragma once

#include "host/request_context.h"

namespace lawsearch::host {

// 0 for a header the server takes; else the status that refuses it: 400 for an
// HTTP/1.1 request without Host, for two Host fields, and for a Transfer-Encoding
// other than exactly "chunked"; 501 when Transfer-Encoding names a coding this
// server does not know.
int HeaderConformanceStatus(const HttpRequest& request);

}  // namespace lawsearch::host
