/*
 * Extracts cited titles with their article numbers from GBK text and resolves such titles to
 * stored laws. FindCitations scans from left to right and leaves titles as written. LawTitleIndex
 * passes names through TitleKey both when storing and when looking up, so that different spellings
 * meet in one key. AddShortNames judges names by the laws already stored, so it has to run after
 * the Add calls.
 */
#include "update/citations.h"

#include <map>

#include "text/chinese_numeral.h"
#include "text/find.h"
#include "text/gbk.h"
#include "text/trim.h"

namespace lawsearch::update {
namespace {

using text::ParseLeadingNumber;

// The offsets below count two bytes for a mark, so these literals must be compiled to GBK; in
// UTF-8 each would take three.
constexpr std::string_view kOpen = "《";
constexpr std::string_view kClose = "》";
constexpr std::string_view kPrc = "中华人民共和国";

// Reads "第N条" at the start of `text`; returns N and sets *length, or 0.
long ReadArticle(std::string_view text, std::size_t* length) {
  *length = 0;
  if (!text.starts_with("第")) return 0;
  std::size_t n = 0;
  long value = ParseLeadingNumber(text.substr(2), &n);
  // Zero or less covers both a refused number and a written zero. *length stays 0 then; for 第十七条
  // it becomes 4 + 4 = 8.
  if (value <= 0 || !text.substr(2 + n).starts_with("条")) return 0;
  *length = 4 + n;
  return value;
}

// Skips a qualifier after an article: 第二款, 第三项, 之一 (any number of them).
std::size_t SkipQualifiers(std::string_view text) {
  // Qualifiers chain, so 之一第二款第三项 is skipped as 4 + 6 + 6 = 16 bytes. A 第 whose number is not
  // followed by 款, 项 or 目 stays unread.
  std::size_t pos = 0;
  while (true) {
    if (text.substr(pos).starts_with("之")) {
      std::size_t n = 0;
      if (ParseLeadingNumber(text.substr(pos + 2), &n) > 0) {
        pos += 2 + n;
        continue;
      }
    }
    if (text.substr(pos).starts_with("第")) {
      std::size_t n = 0;
      std::string_view rest = text.substr(pos + 2);
      if (ParseLeadingNumber(rest, &n) > 0 &&
          (rest.substr(n).starts_with("款") || rest.substr(n).starts_with("项") ||
           rest.substr(n).starts_with("目"))) {
        pos += 4 + n;
        continue;
      }
    }
    return pos;
  }
}

// A parenthesised note right after the title, as in 《…》（国家统计局令第1号）第四条.
std::size_t SkipNote(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (!text.substr(pos).starts_with("（")) return 0;
  std::size_t close = text::Find(text, "）", pos);
  // The distance includes the opening bracket's two bytes, which leaves room for 78 bytes of note.
  // An unclosed or longer bracket counts as no note.
  if (close == std::string_view::npos || close - pos > 80) return 0;
  pos = close + 2;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

}  // namespace

std::vector<Citation> FindCitations(std::string_view text) {
  std::vector<Citation> result;
  std::size_t pos = 0;
  while (true) {
    std::size_t open = text::Find(text, kOpen, pos);
    if (open == std::string_view::npos) break;
    std::size_t close = text::Find(text, kClose, open + 2);
    // Without a closing mark from here on, no later title could be complete either.
    if (close == std::string_view::npos) break;
    std::string_view title = text.substr(open + 2, close - open - 2);
    pos = close + 2;
    // A nested 《 before the 》 belongs to a title of its own.
    std::size_t nested = text::Find(title, kOpen);
    if (nested != std::string_view::npos) {
      // Scanning restarts at the inner mark: 《关于适用《民法典》第三条 gives the title 民法典 with article 3.
      pos = open + 2 + nested;
      continue;
    }
    std::size_t at = pos + SkipNote(text.substr(pos));
    std::size_t n = 0;
    long article = ReadArticle(text.substr(at), &n);
    while (article > 0) {
      result.push_back({std::string(title), article});
      at += n;
      at += SkipQualifiers(text.substr(at));
      pos = at;
      // Further articles of the same title: 、第十八条 / 和第… / 及第… / 或者第… / 至第…
      std::size_t sep = 0;
      std::string_view rest = text.substr(at);
      // The first match wins, so 或者 must stand before 或, which would leave 者 in front of the
      // article and end the list.
      for (std::string_view joiner : {std::string_view("、"), std::string_view("和"),
                                      std::string_view("及"), std::string_view("以及"),
                                      std::string_view("或者"), std::string_view("或"),
                                      std::string_view("至")}) {
        if (rest.starts_with(joiner)) {
          sep = joiner.size();
          break;
        }
      }
      if (sep == 0) break;
      // `at` passes the joiner only when an article follows, and the top of the loop then adds
      // `n`, the article's own length. Otherwise the list ends and the outer scan resumes at the
      // joiner.
      article = ReadArticle(rest.substr(sep), &n);
      if (article > 0) at += sep;
    }
  }
  return result;
}

std::string TitleKey(std::string_view title) {
  title = text::TrimWide(title);
  if (title.starts_with(kPrc)) title.remove_prefix(kPrc.size());
  // Removing the prefix can expose blanks that stood between it and the rest of the title.
  title = text::TrimWide(title);
  // The marks of an inner title, 〈〉, ＜＞ and <>, are written 《》.
  static constexpr std::string_view kOpens[] = {"〈", "＜", "<"};
  static constexpr std::string_view kCloses[] = {"〉", "＞", ">"};
  std::string key;
  key.reserve(title.size());
  // Going character by character keeps a mark from matching the second byte of one character and
  // the first of the next.
  for (std::size_t i = 0; i < title.size();) {
    std::size_t n = text::CharLength(title, i);
    std::string_view c = title.substr(i, n);
    i += n;
    bool open = c == kOpen;
    for (std::string_view o : kOpens) open = open || c == o;
    if (open) {
      key += kOpen;
      // An inner title loses the prefix too: 关于〈中华人民共和国公司法〉的规定 becomes 关于《公司法》的规定.
      if (title.substr(i).starts_with(kPrc)) i += kPrc.size();
      continue;
    }
    bool close = false;
    for (std::string_view x : kCloses) close = close || c == x;
    key += close ? kClose : c;
  }
  return key;
}

void LawTitleIndex::Add(std::string_view title, std::uint32_t gid, std::string_view date) {
  std::string key = TitleKey(title);
  // A title of blanks, or of the prefix alone, leaves no key and is not stored.
  if (key.empty()) return;
  auto [it, inserted] = laws_.try_emplace(key);
  // A law already stored under the key stays as it is until the comparison below. Dates compare as
  // text, so they need one fixed-width form, such as 2023.12.29.
  Law& law = it->second;
  // The later date is the newer version; on equal dates the higher Gid, so that the
  // choice never depends on the order of the files.
  if (inserted || date > law.date || (date == law.date && gid > law.gid)) {
    law.gid = gid;
    law.title = std::string(title);
    law.date = std::string(date);
  }
}

void LawTitleIndex::AddShortNames(const NameGroups& groups) {
  // Collected over all groups before anything is decided, because a short name can occur in
  // several of them. The inner set counts a law once, however many groups lead to it.
  std::map<std::string, std::set<std::string>> named;  // key of a short name → keys of laws
  for (const std::vector<std::string>& group : groups) {
    std::set<std::string> laws;
    std::vector<std::string> others;
    for (const std::string& name : group) {
      std::string key = TitleKey(name);
      if (key.empty()) continue;
      if (laws_.count(key)) {
        laws.insert(key);
      } else {
        others.push_back(key);
      }
    }
    if (laws.empty()) continue;
    for (const std::string& key : others) named[key].insert(laws.begin(), laws.end());
  }
  for (const auto& [key, laws] : named) {
    // A name that leads to two or more laws is ambiguous and gets no entry, so Find does not guess
    // between them.
    if (laws.size() == 1) short_names_[key] = *laws.begin();
  }
}

// Real titles come before short names. The result points into the index, so a later Add of a newer
// version changes what it shows.
const LawTitleIndex::Law* LawTitleIndex::Find(std::string_view title) const {
  std::string key = TitleKey(title);
  auto it = laws_.find(key);
  if (it == laws_.end()) {
    auto alias = short_names_.find(key);
    if (alias != short_names_.end()) it = laws_.find(alias->second);
  }
  return it == laws_.end() ? nullptr : &it->second;
}

}  // namespace lawsearch::update
