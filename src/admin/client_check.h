// The client address check that the search and document commands run before they
// read any parameter.
#pragma once

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::admin {

// Tests REMOTE_ADDR against the base allow list, then the allow list (an empty or
// missing list admits everyone). True to go on; false after writing the refusal
// line, which is then the whole response body: the caller returns at once.
bool CheckClientAddress(frame::SearchExtension& ext, frame::Context& ctx);

}  // namespace lawsearch::admin
