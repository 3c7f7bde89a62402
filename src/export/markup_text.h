// The characters of a line of stored text, for forms that cannot carry its HTML: the
// inline tags (line breaks, anchors, font and emphasis tags, left-over division and
// paragraph tags) go, and the character entities of the stored text become characters.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::exporting {

// `text` (GBK) without its inline HTML tags and with "&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#39;" and "&nbsp;" decoded. A "<" that opens no such tag, and
// every other "&", stay as they are.
std::string PlainText(std::string_view text);

}  // namespace lawsearch::exporting
