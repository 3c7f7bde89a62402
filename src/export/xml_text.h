// GBK text made safe as XML character data.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::exporting {

// `text` with "&", ">", "<", the double quote and the apostrophe written as entities,
// control bytes other than the tab dropped (XML cannot carry them) and every byte that
// is no GBK character (a lead byte without its trail byte, 0x80, 0xFF) written as "?".
std::string XmlText(std::string_view text);

}  // namespace lawsearch::exporting
