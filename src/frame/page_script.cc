/*
 * Turns GBK text into the body of a script string literal in one pass. Lead bytes are dealt with
 * before the switch, so its escapes are tried only on bytes that begin a character.
 */
#include "frame/page_script.h"

#include "text/gbk.h"

namespace lawsearch::frame {

std::string EscapeScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (text::IsLeadByte(c)) {
      if (text::CharLength(text, i) == 2) {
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
        if (text.substr(i + 1).starts_with('/')) {
          out += "\\/";
          // Skips the slash already written after its backslash, which the next round would
          // otherwise copy a second time; the "!" below is skipped likewise.
          ++i;
        } else if (text.substr(i + 1).starts_with("!--")) {
          out += "\\!";
          ++i;
        }
        break;
      default: out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string QuotedScriptString(std::string_view text) { return "\"" + EscapeScriptString(text) + "\""; }

}  // namespace lawsearch::frame
