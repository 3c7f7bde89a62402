// The command Default: the page a request without a command gets.
#pragma once

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::commands {

// Writes the framework's title page with three configured lines: the product banner
// (setting banner1), the build banner (banner2) and the contact line (contact) with a
// link to the support site (supporturl). Runs no start-up gate and no engine call.
void Default(frame::SearchExtension& ext, frame::Context& ctx);

}  // namespace lawsearch::commands
