/*
 * Helpers for GBK text that find line ends, classify lines, measure and trim indents, and collapse
 * repeated spaces or line feeds. Lengths and limits are in bytes, with two for a full-width space.
 * The trimming functions return views into their argument, which must outlive the result; those
 * that alter the content return new strings.
 */
#include "export/word_text.h"

#include "text/ascii_case.h"
#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::exporting {

namespace {

constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Position of `needle` in `text` after its first byte; npos when absent or at 0.
bool FoundAfterStart(std::string_view text, std::string_view needle) {
  std::size_t at = text::Find(text, needle);
  return at != std::string_view::npos && at > 0;
}

}  // namespace

std::string Without(std::string_view text, std::initializer_list<std::string_view> patterns) {
  std::string out(text);
  for (std::string_view pattern : patterns) {
    // Looking for the first byte skips the replacement when the pattern cannot occur; it also
    // means that no pattern may be empty.
    if (out.find(pattern.front()) != std::string::npos) out = text::ReplaceAll(out, pattern, "");
  }
  return out;
}

std::size_t LineEnd(std::string_view text, std::size_t pos) {
  // Searching from pos + 1 lets a line begin with its own line feed: "\nab\ncd" splits at 0 and 3.
  // For pos inside the text the result is always greater, so callers' loops advance.
  std::size_t end = text.find('\n', pos + 1);
  return end == std::string_view::npos ? text.size() : end;
}

bool IsEmptyLine(std::string_view line) { return Without(line, {kWideSpace, " ", "\n"}).empty(); }

bool IsDateLine(std::string_view line) {
  std::string clean = Without(line, {"\n", " ", kWideSpace, "</div>", "</p>"});
  // The 27-byte bound keeps out sentences that merely mention a date: "2005年3月1日" is 12 bytes and
  // passes. The order of the three marks is not checked.
  return clean.size() < 27 && FoundAfterStart(clean, "年") && FoundAfterStart(clean, "月") &&
         FoundAfterStart(clean, "日");
}

bool IsSignerLine(std::string_view line, std::string_view signers) {
  std::string clean = Without(line, {"\n", " ", kWideSpace, ","});
  // The line is sought inside the list, so part of a phrase matches too. An empty line would be
  // found anywhere, hence the first test.
  return !clean.empty() && text::Find(signers, clean) != std::string_view::npos;
}

bool IsHeading(std::string_view text) {
  std::size_t di = text::Find(text, "第");
  if (di == std::string_view::npos) return text::Find(text, "目录") != std::string_view::npos;
  const std::size_t p = di + 2;
  for (std::string_view mark : {std::string_view("章"), std::string_view("条")}) {
    std::size_t at = text::Find(text, mark, p);
    // Between one and ten bytes may stand before the mark: "第十二条" has four, while "第条" has none
    // and fails.
    if (at != std::string_view::npos && at > p && at - p < 11) return true;
  }
  return false;
}

// Unlike IsHeading, this sets no limit on the distance to the mark and accepts the contents word
// only as the entire text.
bool NamesChapter(std::string_view text) {
  if (text == "目录") return true;
  std::size_t di = text::Find(text, "第");
  return di != std::string_view::npos && text::Find(text, "章", di + 2) != std::string_view::npos;
}

// A plain space followed by a full-width one is three bytes long but yields 4. Tabs and line feeds
// end the indent.
std::size_t LeadingIndent(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size()) {
    if (text[n] == ' ') {
      n += 1;
    } else if (text.substr(n, 2) == kWideSpace) {
      n += 2;
    } else {
      break;
    }
  }
  // A space counts as a full-width one: two bytes.
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < n;) {
    bytes += 2;
    i += text[i] == ' ' ? 1 : 2;
  }
  return bytes;
}

std::string_view TrimLeftWide(std::string_view text) {
  while (!text.empty()) {
    if (IsAsciiSpace(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(kWideSpace)) {
      text.remove_prefix(2);
    } else {
      break;
    }
  }
  return text;
}

std::string_view TrimRightWide(std::string_view text) {
  while (!text.empty()) {
    if (IsAsciiSpace(text.back())) {
      text.remove_suffix(1);
    } else if (text.ends_with(kWideSpace) && text::IsCharBoundary(text, text.size() - 2)) {
      // Without the boundary test, the cut could take the second byte of a character and leave its
      // first byte stranded.
      text.remove_suffix(2);
    } else {
      break;
    }
  }
  return text;
}

std::string SingleWideSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool last_wide = false;
  for (std::size_t i = 0; i < text.size();) {
    // Stepping by whole characters keeps two adjoining halves of different characters from passing
    // for a full-width space.
    std::size_t n = text::CharLength(text, i);
    bool wide = n == 2 && text.substr(i, 2) == kWideSpace;
    if (!(wide && last_wide)) out.append(text.substr(i, n));
    last_wide = wide;
    i += n;
  }
  return out;
}

std::string SingleLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t at = text.find("\n\n"); at != std::string_view::npos; at = text.find("\n\n", pos)) {
    out.append(text.substr(pos, at + 1 - pos));
    // The first line feed of the run is already copied, so the rest is skipped: "a\n\n\nb" becomes
    // "a\nb", and a run at the end leaves one.
    pos = text.find_first_not_of('\n', at);
    if (pos == std::string_view::npos) return out;
  }
  out.append(text.substr(pos));
  return out;
}

std::string LowerAscii(std::string_view text) { return text::FoldCase(text); }

std::string WideSpaces(std::size_t times) {
  std::string out;
  out.reserve(times * 2);
  for (std::size_t i = 0; i < times; ++i) out += kWideSpace;
  return out;
}

}  // namespace lawsearch::exporting
