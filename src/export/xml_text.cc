/*
 * Turns GBK text into XML character data in one pass. Two-byte characters are copied whole,
 * because a trail byte such as 0x80 would count as stray if judged alone.
 */
#include "export/xml_text.h"

#include "text/gbk.h"

namespace lawsearch::exporting {

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = text::CharLength(text, i);
    if (n == 2) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // This test comes first: stray bytes lie above 0x20 and would otherwise be copied
        // unchanged.
        if (text::IsStrayByte(c)) {
          out += '?';
        } else if (c >= 0x20 || c == '\t') {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace lawsearch::exporting
