// Which part of the site answers a request: the extension at the module URL, an
// extra route, a static file under /weblaw/, or the redirect of "/".
#pragma once

#include "frame/context.h"
#include "host/request_context.h"
#include "host/site.h"

namespace lawsearch::host {

// Answers `request` (its body is taken). Never throws: a handler's exception is 500.
frame::Response Answer(const Site& site, HttpRequest& request, const Peer& peer);

}  // namespace lawsearch::host
