/*
 * Reads the Word templates and the signature phrases out of the built-in resources and fills
 * markers in a template. Each loader keeps its result in a function-local static, so the first
 * call does the reading and later calls share it. A missing XML piece or phrase list gives empty
 * text, not an error.
 */
#include "export/word_resources.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "frame/page_template.h"
#include "resources/resources.h"

namespace lawsearch::exporting {

namespace {

// Every resource "xml/<number>_<name>.xml", by number; read once.
const std::map<int, std::string_view>& XmlPieces() {
  static const std::map<int, std::string_view> pieces = [] {
    std::map<int, std::string_view> found;
    for (std::string_view name : resources::List()) {
      if (!name.starts_with("xml/")) continue;
      std::size_t underscore = name.find('_');
      if (underscore == std::string_view::npos) continue;
      std::string_view digits = name.substr(4, underscore - 4);
      int number = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // from_chars succeeds on a leading number, so "12a" would pass as 12; comparing the end
      // refuses it, while the error code refuses an empty or overflowing number.
      if (error != std::errc() || end != digits.data() + digits.size()) continue;
      // When two names carry the same number, emplace keeps the first one listed.
      if (auto bytes = resources::Find(name)) found.emplace(number, *bytes);
    }
    return found;
  }();
  return pieces;
}

}  // namespace

std::string_view WordXmlTemplate(WordXmlPiece piece) {
  auto it = XmlPieces().find(static_cast<int>(piece));
  return it == XmlPieces().end() ? std::string_view() : it->second;
}

const std::string& WordHtmlTemplate() {
  static const std::string document = [] {
    std::string text;
    frame::LoadHtmlResource(&text, 132);
    return text;
  }();
  return document;
}

std::string_view SignerPhrases() {
  static const std::string phrases = [] {
    std::string_view text = resources::Find("strings/word_signers.txt").value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
  }();
  return phrases;
}

std::string FillMarkers(std::string_view pattern,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> markers) {
  std::string out;
  out.reserve(pattern.size() + 64);
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    std::size_t at = pattern.find('@', pos);
    if (at == std::string_view::npos) break;
    bool filled = false;
    for (const auto& [marker, value] : markers) {
      if (pattern.substr(at, marker.size()) == marker) {
        out.append(pattern.substr(pos, at - pos));
        out.append(value);
        pos = at + marker.size();
        filled = true;
        break;
      }
    }
    if (!filled) {
      // An "@" that starts no marker is copied alone and the search resumes one byte later, so
      // "@@PARA@" still has its marker filled. This also preserves GBK characters whose second
      // byte is 0x40, the code of "@".
      out.append(pattern.substr(pos, at + 1 - pos));
      pos = at + 1;
    }
  }
  out.append(pattern.substr(std::min(pos, pattern.size())));
  return out;
}

}  // namespace lawsearch::exporting
