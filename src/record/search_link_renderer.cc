#include <cstdio>

#include "record/value_renderers.h"
#include "text/gbk.h"

namespace lawsearch::record {
namespace {

// `value` as the inside of one script string literal in an unquoted href of a
// javascript: link: backslash and double quote escaped for the script, and the bytes
// that would end the attribute, start a character reference or change in the URL's
// decoding percent-encoded. A double-byte character is copied whole, so a trail byte
// equal to "\" is never doubled.
std::string LinkArgument(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 8);
  auto percent = [&out](unsigned char c) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
  };
  for (std::size_t i = 0; i < value.size();) {
    std::size_t length = text::CharLength(value, i);
    if (length == 2) {
      out.append(value, i, 2);
      i += 2;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(value[i++]);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += '\\'; percent(c); break;
      case '\'': case ' ': case '%': case '<': case '>': case '&': percent(c); break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7F || text::IsLeadByte(c)) {
          percent(c);  // controls, and a lead byte without its trail byte
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

}  // namespace

std::string SearchLink(std::string_view library, std::string_view field, std::string_view code,
                       std::string_view text) {
  if (library.empty() || field.empty() || code.empty() || text.empty()) return {};
  std::string link = "\r\n<a href=javascript:SearchListField(this,\"";
  link += LinkArgument(library);
  link += "\",\"";
  link += LinkArgument(field);
  link += "\",\"";
  link += LinkArgument(code);
  link += "\")>";
  link += text;
  link += "</a>";
  return link;
}

}  // namespace lawsearch::record
