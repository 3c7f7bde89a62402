// Where a browser says a request comes from, for the commands that change state: a
// request made by a page of another site must not act with the administrator's
// cookie.
#pragma once

#include <string_view>

#include "frame/context.h"

namespace lawsearch::admin {

// True when the request comes from a page that is not of the site it was sent to (the
// origin "http(s)://" + its Host header). Judged by the first of these headers that it
// carries: Origin (the page's origin), Sec-Fetch-Site ("same-origin" or "none", a
// typed address or bookmark, pass), Referer (the page's address). A request with none
// of them, as a command-line client sends it, is no browser's cross-site request and
// passes; one whose Host is missing while a header names an origin does not.
bool IsCrossSite(const frame::Context& ctx);

// The authority of a http or https URL or origin, in lower case and without a port
// that is its scheme's default ("HTTP://Law.Example:80/x" -> "law.example"); empty
// for anything else.
std::string SiteOf(std::string_view url);

}  // namespace lawsearch::admin
