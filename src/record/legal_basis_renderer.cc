#include <charconv>
#include <string>

#include "record/value_renderers.h"

namespace lawsearch::record {
namespace {

// The leading decimal number of `text` (blanks and a sign allowed before it); 0 when
// there is none or it does not fit 32 bits.
int LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

// One line "title#Gid#article#flag" as its links; false for a line with fewer than three "#".
bool RenderLine(std::string_view line, std::string* out) {
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    std::size_t hash = line.find('#');
    if (hash == std::string_view::npos) return false;
    parts[i] = line.substr(0, hash);
    line.remove_prefix(hash + 1);
  }
  parts[3] = line;
  const int gid = LeadingNumber(parts[1]);
  const int article = LeadingNumber(parts[2]);
  const int flag = LeadingNumber(parts[3]);
  const std::string at = std::to_string(gid) + "," + std::to_string(article);
  *out += "<a href=javascript:SLC(" + at + ")>";
  out->append(parts[0]);
  if (article > 0) *out += "　第" + std::to_string(article) + "条";
  *out += "</a>";
  if (flag != 0) *out += "　　<a href=javascript:SFLC2(" + at + ",8,0)>【条文释义】</a>";
  return true;
}

}  // namespace

std::string RenderLegalBasis(std::string_view text) {
  std::string out;
  while (true) {
    std::size_t end = text.find('\n');
    if (!out.empty()) out += "<br>";
    std::string line;
    if (RenderLine(text.substr(0, end), &line)) out += line;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace lawsearch::record
