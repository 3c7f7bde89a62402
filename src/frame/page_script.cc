#include "frame/page_script.h"

namespace lawsearch::frame {
namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

}  // namespace

std::string EscapeScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      if (i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        out.append(text.substr(i, 2));
        ++i;
      } else {
        out.push_back('?');
      }
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '<':
        out.push_back('<');
        if (i + 1 < text.size() && text[i + 1] == '/') {
          out += "\\/";
          ++i;
        }
        break;
      default: out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace lawsearch::frame
