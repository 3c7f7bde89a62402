/*
 * Reads a law's GBK text into title, info lines, body lines, dates and document number, and cuts a
 * body into its articles. ParseLawText splits the lines, takes the title, sorts the rest around
 * the info end marker, and only then searches the info lines, with the body as second source for
 * the effect date. SplitArticles relies on ArticleNumber and HeadingLevel to see where an article
 * starts and ends. The literals must compile to GBK, as offsets such as 2 and 4 count two bytes a
 * character.
 */
#include "update/law_text.h"

#include <set>

#include "text/chinese_numeral.h"
#include "text/find.h"
#include "text/gbk.h"
#include "text/trim.h"

namespace lawsearch::update {
namespace {

using text::ParseLeadingDate;
using text::ParseLeadingNumber;

constexpr std::string_view kInfoEnd = "<!-- INFO END -->";
constexpr std::string_view kForceBreak = "<!-- FORCE BREAK -->";

// Whether the two bytes at `pos` are a GB2312 Hanzi. Walking back from a character
// boundary over such pairs stays aligned: by the character rule, a lead-range byte just
// before a boundary that a trail-range byte follows ends a double-byte character.
bool IsHanzi(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() &&
         text::IsGb2312Hanzi(static_cast<unsigned char>(text[pos]), static_cast<unsigned char>(text[pos + 1]));
}

// The first date anywhere in `line`, empty when none.
std::string FirstDate(std::string_view line) {
  char date[11];
  for (std::size_t pos = 0; pos < line.size(); pos += text::CharLength(line, pos)) {
    if (ParseLeadingDate(line.substr(pos), date) > 0) return date;
  }
  return {};
}

// The document number of an info line: "法释〔2012〕21号" / "劳社部发[2008]3号" forms,
// or "…令第127号".
std::string DocumentNumber(std::string_view line) {
  // Only the first bracket of each kind is tried; if the year, closing bracket, number or 号 does
  // not fit, the next kind gets its turn. In "法释〔2012〕21号" the bracket is at byte 4, the number
  // ends at 14 and `end` is 16; two Hanzi back give start 0, so the whole text is returned.
  for (std::string_view open : {std::string_view("〔"), std::string_view("["), std::string_view("［")}) {
    std::size_t at = text::Find(line, open);
    if (at == std::string_view::npos) continue;
    std::size_t pos = at + open.size();
    std::size_t digits = 0;
    while (pos + digits < line.size() && line[pos + digits] >= '0' && line[pos + digits] <= '9') ++digits;
    if (digits != 4) continue;
    pos += digits;
    std::string_view close = open == "〔" ? "〕" : open == "[" ? "]" : "］";
    if (!line.substr(pos).starts_with(close)) continue;
    pos += close.size();
    std::size_t number = 0;
    while (pos + number < line.size() && line[pos + number] >= '0' && line[pos + number] <= '9') ++number;
    if (number == 0 || !line.substr(pos + number).starts_with("号")) continue;
    std::size_t end = pos + number + 2;
    // The issuer's abbreviation: up to six Hanzi before the bracket.
    std::size_t start = at;
    int taken = 0;
    while (start >= 2 && taken < 6 && IsHanzi(line, start - 2)) {
      std::string_view c = line.substr(start - 2, 2);
      // These characters belong to the sentence around the number: "以法释〔2012〕21号" is returned
      // without 以.
      if (c == "以" || c == "的" || c == "第") break;
      start -= 2;
      ++taken;
    }
    return std::string(line.substr(start, end - start));
  }
  std::size_t at = text::Find(line, "令第");
  if (at != std::string_view::npos) {
    std::size_t n = 0;
    long value = ParseLeadingNumber(line.substr(at + 4), &n);
    if (value > 0 && line.substr(at + 4 + n).starts_with("号")) {
      std::size_t end = at + 4 + n + 2;
      std::size_t start = at;
      // There is no limit of six here: the issuer's name runs back to the first character that is
      // no Hanzi or to a stop character.
      while (start >= 2 && IsHanzi(line, start - 2)) {
        std::string_view c = line.substr(start - 2, 2);
        if (c == "以" || c == "的" || c == "经") break;
        start -= 2;
      }
      return std::string(line.substr(start, end - start));
    }
  }
  return {};
}

// The date of "自2021年3月1日起施行" in the body, empty when none.
std::string EffectDateInBody(const std::vector<std::string>& lines) {
  // Goes from the last line upwards, so the last line with a matching clause wins.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    std::string_view line = *it;
    std::size_t at = text::Find(line, "起施行");
    if (at == std::string_view::npos) continue;
    std::size_t from = text::Find(line, "自");
    while (from != std::string_view::npos && from < at) {
      char date[11];
      std::size_t n = ParseLeadingDate(line.substr(from + 2), date);
      // The date must fill the gap exactly: in "自2021年3月1日起施行" 自 is at 0, the date takes 12 bytes
      // and 起施行 is at 14. A 自 without such a date only moves the search on.
      if (n > 0 && from + 2 + n == at) return date;
      from = text::Find(line, "自", from + 2);
    }
  }
  return {};
}

}  // namespace

// "## " counts 2, while "##" alone or "#5" gives 0, because a space has to follow.
int HeadingLevel(std::string_view line) {
  int level = 0;
  while (static_cast<std::size_t>(level) < line.size() && line[level] == '#') ++level;
  if (level == 0 || static_cast<std::size_t>(level) >= line.size() || line[level] != ' ') return 0;
  return level;
}

long ArticleNumber(std::string_view line) {
  if (!line.starts_with("第")) return 0;
  std::size_t n = 0;
  long value = ParseLeadingNumber(line.substr(2), &n);
  if (value <= 0 || !line.substr(2 + n).starts_with("条")) return 0;
  std::string_view rest = line.substr(4 + n);
  // A blank or the line's end must follow 条, so that a sentence starting "第12条规定" is not taken for
  // the start of article 12.
  if (rest.empty() || rest[0] == ' ' || rest[0] == '\t' || rest.starts_with("　")) return value;
  return 0;
}

std::vector<std::pair<long, std::string>> SplitArticles(std::string_view body) {
  std::vector<std::pair<long, std::string>> articles;
  std::set<long> seen;
  bool open = false;  // the lines belong to the article last added
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    long number = ArticleNumber(line);
    if (number > 0) {
      // A number seen before is not inserted again: the first text of an article is kept, and the
      // repeat closes it, so that the repeated lines are dropped and not added to the article
      // before.
      open = seen.insert(number).second;
      if (open) articles.emplace_back(number, std::string(line));
    } else if (HeadingLevel(line) > 0) {
      open = false;
    } else if (open) {
      articles.back().second += '\n';
      articles.back().second += line;
    }
  }
  return articles;
}

LawText ParseLawText(std::string_view gbk) {
  LawText result;
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    std::size_t end = gbk.find('\n', pos);
    if (end == std::string_view::npos) end = gbk.size();
    std::string_view line = gbk.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  std::size_t index = 0;
  // Only the first line that is not blank can be the title. Without "# " the index stays on it,
  // and it is sorted as info or body below.
  for (; index < lines.size(); ++index) {
    std::string_view line = text::TrimWide(lines[index]);
    if (line.empty()) continue;
    if (line.starts_with("# ")) {
      result.title = std::string(text::TrimWide(line.substr(2)));
      ++index;
    }
    break;
  }
  bool has_info = false;
  // Without the end marker there is no info part and the remaining lines go to the body, so the
  // marker has to be looked for before the first line is sorted.
  for (std::size_t i = index; i < lines.size(); ++i) {
    if (text::TrimWide(lines[i]) == kInfoEnd) {
      has_info = true;
      break;
    }
  }
  for (; index < lines.size(); ++index) {
    std::string_view line = text::TrimWide(lines[index]);
    if (line == kInfoEnd) {
      has_info = false;
      continue;
    }
    if (line.empty() || line == kForceBreak) continue;
    (has_info ? result.info_lines : result.body_lines).emplace_back(line);
  }
  for (const std::string& line : result.info_lines) {
    std::string date = FirstDate(line);
    if (!date.empty()) {
      if (result.issue_date.empty()) result.issue_date = date;
      // Dates as yyyy.mm.dd sort as text in time order, so comparing the strings is enough.
      if (date > result.latest_date) result.latest_date = date;
      if (result.effect_date.empty() && text::Find(line, "施行") != std::string_view::npos) {
        result.effect_date = date;
      }
    }
    if (result.document_number.empty()) result.document_number = DocumentNumber(line);
  }
  if (result.effect_date.empty()) result.effect_date = EffectDateInBody(result.body_lines);
  return result;
}

}  // namespace lawsearch::update
