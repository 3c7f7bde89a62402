#include "record/keyword_marker.h"

#include <utility>
#include <vector>

#include "text/ascii_case.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kDefaultColour = "ff0000";
constexpr std::string_view kWhite = "ffffff";
constexpr std::string_view kWhiteBackground = "<span style=\"background-color: #000080\">";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the next tag at or after `from` begins and where it ends (one past its ">").
// A tag is "<" followed by a letter, "/", "!" or "?", up to the next ">"; a "<" without
// a ">" after it is text. {npos, npos} when there is no further tag. "<" and ">" are
// bytes that never belong to a double-byte character, so a byte search finds them.
std::pair<std::size_t, std::size_t> NextTag(std::string_view text, std::size_t from) {
  for (std::size_t lt = text.find('<', from); lt != std::string_view::npos; lt = text.find('<', lt + 1)) {
    if (lt + 1 >= text.size()) break;
    char c = text[lt + 1];
    if (!IsAsciiLetter(c) && c != '/' && c != '!' && c != '?') continue;
    std::size_t gt = text.find('>', lt + 1);
    if (gt == std::string_view::npos) break;
    return {lt, gt + 1};
  }
  return {std::string_view::npos, std::string_view::npos};
}

// Where `keyword` occurs as whole characters outside tags, left to right, not overlapping.
std::vector<std::size_t> Occurrences(std::string_view text, std::string_view keyword) {
  std::vector<std::size_t> hits;
  std::size_t pos = 0;  // always a character boundary: 0 or just after a ">"
  while (pos < text.size()) {
    auto [tag, after] = NextTag(text, pos);
    std::string_view stretch = text.substr(0, tag == std::string_view::npos ? text.size() : tag);
    for (std::size_t hit = text::Find(stretch, keyword, pos); hit != std::string_view::npos;
         hit = text::Find(stretch, keyword, hit + keyword.size())) {
      hits.push_back(hit);
    }
    if (tag == std::string_view::npos) break;
    pos = after;
  }
  return hits;
}

std::string AnchorName(int number, std::size_t occurrence) {
  return number == 0 ? "m_font_" + std::to_string(occurrence)
                     : "m_" + std::to_string(number) + "_" + std::to_string(occurrence);
}

}  // namespace

MarkTags MarkTagsForColour(std::string_view colour) {
  std::string c = colour.empty() ? std::string(kDefaultColour) : text::FoldCase(colour);
  MarkTags tags{"<font color=#" + c + ">", "</font>"};
  if (c == kWhite) {
    tags.open.append(kWhiteBackground);
    tags.close.insert(0, "</span>");
  }
  return tags;
}

std::string MarkKeyword(std::string_view text, std::string_view keyword, const MarkTags& tags, int number) {
  if (keyword.empty()) return std::string(text);
  const std::vector<std::size_t> hits = Occurrences(text, keyword);
  if (hits.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size() + hits.size() * (keyword.size() + tags.open.size() + tags.close.size() + 64));
  std::size_t pos = 0;
  for (std::size_t n = 0; n < hits.size(); ++n) {
    out.append(text.substr(pos, hits[n] - pos));
    const std::size_t next = n + 1 < hits.size() ? n + 1 : 0;
    out.append("<a name=").append(AnchorName(number, n)).append("></a><a href=#").append(AnchorName(number, next));
    out.append(">").append(tags.open).append(keyword).append(tags.close).append("</a>");
    pos = hits[n] + keyword.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace lawsearch::record
