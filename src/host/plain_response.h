// The host's own short answers: a status and one line of plain text.
#pragma once

#include <string_view>

#include "frame/context.h"

namespace lawsearch::host {

frame::Response PlainResponse(int status, std::string_view text);

}  // namespace lawsearch::host
