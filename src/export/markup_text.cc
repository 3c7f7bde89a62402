#include "export/markup_text.h"

#include <array>

#include "text/ascii_case.h"
#include "text/gbk.h"

namespace lawsearch::exporting {

namespace {

constexpr std::array<std::string_view, 15> kInlineTags = {"a",  "b",    "br",     "center", "div", "em",  "font", "i",
                                                         "p",  "span", "strong", "sub",    "sup", "u",   "nobr"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEntities = {{
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", " "}}};

// The markup is found byte by byte: its two openers are never part of a double-byte
// character.
static_assert(text::StandsAlone('<') && text::StandsAlone('&'));

constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the inline tag that starts at text[pos] ("<"), or 0.
std::size_t InlineTagLength(std::string_view text, std::size_t pos) {
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == '/') ++i;
  std::size_t name_start = i;
  while (i < text.size() && IsLetter(text[i])) ++i;
  std::string_view name = text.substr(name_start, i - name_start);
  bool known = false;
  for (std::string_view tag : kInlineTags) known = known || text::SameName(name, tag);
  if (!known || i >= text.size()) return 0;
  // After the name: the end of the tag, or attributes after a blank (a full-width one
  // where spaces were widened) or "/".
  const char next = text[i];
  if (next != '>' && next != ' ' && next != '/' && text.substr(i, 2) != "　") return 0;
  std::size_t close = text.find('>', i);
  return close == std::string_view::npos ? 0 : close + 1 - pos;
}

}  // namespace

std::string PlainText(std::string_view text) {
  if (text.find('<') == std::string_view::npos && text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (std::size_t n = InlineTagLength(text, i)) {
        i += n;
        continue;
      }
    } else if (text[i] == '&') {
      bool decoded = false;
      for (const auto& [entity, character] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += character;
          i += entity.size();
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace lawsearch::exporting
