#include "record/article_cut.h"

#include <algorithm>

#include "text/find.h"
#include "text/gbk.h"

namespace lawsearch::record {
namespace {

constexpr std::string_view kAnchorStart = "<a name='";
constexpr std::string_view kChapterHeading = "<p class='zhang' align=center>";
constexpr std::string_view kLineEnd = "<br>";

// Ten full-width spaces: what introduces the signature block after a law's last article.
std::string SignatureGap() {
  std::string gap;
  for (int i = 0; i < 10; ++i) gap += "　";
  return gap;
}

// A character that is not plain ASCII text: a double-byte character, a single byte of
// 0x80 or more, or a control byte up to 7.
bool IsNonAscii(std::string_view text, std::size_t pos, std::size_t length) {
  const auto c = static_cast<unsigned char>(text[pos]);
  return length == 2 || c >= 0x80 || c <= 7;
}

// The last article: the rest of the text without its signature block, ending at the
// line end after its last non-ASCII character.
std::string_view LastArticle(std::string_view rest) {
  const std::size_t gap = text::Find(rest, SignatureGap());
  if (gap != std::string_view::npos && gap > 0) rest = rest.substr(0, gap);
  // The end of the last non-ASCII character, found by walking whole characters so that
  // a cut never separates a lead byte from its trail byte.
  std::size_t end = 0;
  for (std::size_t i = 0; i < rest.size();) {
    const std::size_t length = text::CharLength(rest, i);
    if (i > 0 && IsNonAscii(rest, i, length)) end = i + length;
    i += length;
  }
  if (end == 0) return rest;
  const std::size_t br = text::Find(rest, kLineEnd, end);
  return rest.substr(0, br == std::string_view::npos ? end : br + kLineEnd.size());
}

}  // namespace

std::string CutArticle(std::string_view law_text, int article) {
  if (article <= 0) return {};
  const std::string anchor = std::string(kAnchorStart) + std::to_string(article) + "'>";
  const std::size_t start = text::Find(law_text, anchor);
  if (start == std::string_view::npos) return {};
  const std::string_view rest = law_text.substr(start);
  const std::size_t next_article = text::Find(rest, kAnchorStart, anchor.size());
  const std::size_t next_chapter = text::Find(rest, kChapterHeading, anchor.size());
  const std::size_t end = std::min(next_article, next_chapter);
  if (end != std::string_view::npos) return std::string(rest.substr(0, end));
  return std::string(LastArticle(rest));
}

}  // namespace lawsearch::record
