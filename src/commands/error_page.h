// The page a request gets when no handler can answer it (an unknown command, an argument
// missing or malformed, a handler that failed): the message in the site's page frame,
// with the way home and back.
#pragma once

#include <string_view>

#include "frame/context.h"

namespace lawsearch::commands {

// A page with `status`, showing `message_html` (escaped already) as the error, with a
// link to the command `home`. Its styles and frame are the built-in pages' (lexora.css
// and lexora.js beside the module URL); without scripts it still reads as a page.
frame::Response ErrorPage(int status, std::string_view message_html, std::string_view home);

}  // namespace lawsearch::commands
