#include "record/keyword_marker.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "text/ascii_case.h"
#include "text/find.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kDefaultColour = "ff0000";
constexpr std::string_view kWhite = "ffffff";
constexpr std::string_view kWhiteBackground = "<span style=\"background-color: #000080\">";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tags run from a "<" followed by a letter, "/", "!" or "?" to the next ">"; a "<" with
// no ">" after it is text. "<" and ">" never belong to a double-byte character, so byte
// searches find them.
bool OpensTag(std::string_view text, std::size_t lt) {
  if (lt + 1 >= text.size()) return false;
  char c = text[lt + 1];
  return IsAsciiLetter(c) || c == '/' || c == '!' || c == '?';
}

// The start of a tag that begins in [from, at) and is still open at `at`, or npos;
// `from` is outside every tag. Whether a ">" closes it later is for the caller to see.
std::size_t TagOpenAt(std::string_view text, std::size_t from, std::size_t at) {
  std::string_view before = text.substr(from, at - from);
  // memrchr: string_view::rfind looks at one byte at a time.
  const void* gt = ::memrchr(before.data(), '>', before.size());
  std::size_t start = gt ? static_cast<const char*>(gt) - before.data() + 1 : 0;
  for (std::size_t lt = before.find('<', start); lt != std::string_view::npos; lt = before.find('<', lt + 1)) {
    if (OpensTag(text, from + lt)) return from + lt;
  }
  return std::string_view::npos;
}

// The end (one past its ">") of the first tag that starts within `length` bytes from
// `at`, or npos: a keyword there would take in the start of that tag.
std::size_t TagStartedWithin(std::string_view text, std::size_t at, std::size_t length) {
  for (std::size_t lt = text.find('<', at); lt != std::string_view::npos && lt < at + length;
       lt = text.find('<', lt + 1)) {
    std::size_t gt = OpensTag(text, lt) ? text.find('>', lt + 1) : std::string_view::npos;
    if (gt != std::string_view::npos) return gt + 1;
  }
  return std::string_view::npos;
}

// Where `keyword` occurs as whole characters outside tags, left to right, not
// overlapping. The text is searched from hit to hit; only the stretch before a hit is
// looked at for a tag it would stand in, so the cost does not grow with the tags.
std::vector<std::size_t> Occurrences(std::string_view text, std::string_view keyword) {
  const bool may_span = keyword.find('<') != std::string_view::npos;
  std::vector<std::size_t> hits;
  std::size_t pos = 0;  // outside every tag, and a character boundary
  for (std::size_t hit; (hit = text::Find(text, keyword, pos)) != std::string_view::npos;) {
    if (TagOpenAt(text, pos, hit) != std::string_view::npos) {
      std::size_t gt = text.find('>', hit);
      if (gt != std::string_view::npos) {
        pos = gt + 1;
        continue;
      }
    }
    if (may_span) {
      // Every later hit up to that tag's end would take it in too, or stand in it.
      std::size_t tag_end = TagStartedWithin(text, hit, keyword.size());
      if (tag_end != std::string_view::npos) {
        pos = tag_end;
        continue;
      }
    }
    hits.push_back(hit);
    pos = hit + keyword.size();
  }
  return hits;
}

// The anchor of occurrence `occurrence` of keyword `number`: m_font_N, or m_K_N for K > 0.
void AppendAnchor(std::string* out, int number, std::size_t occurrence) {
  char digits[24];
  out->append("m_");
  if (number == 0) {
    out->append("font");
  } else {
    out->append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  }
  out->push_back('_');
  out->append(digits, std::to_chars(digits, digits + sizeof digits, occurrence).ptr);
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
    out.append("<a name=");
    AppendAnchor(&out, number, n);
    out.append("></a><a href=#");
    AppendAnchor(&out, number, next);
    out.append(">").append(tags.open).append(keyword).append(tags.close).append("</a>");
    pos = hits[n] + keyword.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace lawsearch::record
