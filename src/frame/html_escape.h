// Escaping of text placed in HTML content or a double-quoted attribute.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::frame {

// Replaces & < > " by their entities; other bytes (GBK pairs too) pass unchanged.
std::string EscapeHtml(std::string_view text);

}  // namespace lawsearch::frame
