#include "update/revision_history.h"

#include <map>
#include <string>

#include "frame/html_escape.h"
#include "update/law_text.h"

namespace lawsearch::update {
namespace {

constexpr std::string_view kJoinColumn = "GIDTIAOJOIN";
constexpr std::string_view kContentColumn = "LINKCONTENT";
constexpr std::string_view kVersionSeparator = "#@";

// The label of a version whose text gives no date (it sorts as the oldest).
constexpr std::string_view kUndated = "日期不详";

std::string VersionDate(const ImportRecord& r) { return r.version_date.empty() ? r.date : r.version_date; }

// The wording of one version: its date in brackets, then the article, lines as <br>.
std::string Wording(const ImportRecord& version, const std::string& article) {
  const std::string date = VersionDate(version);
  std::string text = "【" + (date.empty() ? std::string(kUndated) : date) + "】";
  std::size_t pos = 0;
  while (pos <= article.size()) {
    std::size_t end = article.find('\n', pos);
    if (end == std::string::npos) end = article.size();
    if (pos > 0) text += "<br>";
    text += frame::EscapeHtml(std::string_view(article).substr(pos, end - pos));
    pos = end + 1;
  }
  return text;
}

}  // namespace

std::vector<ImportRecord> RevisionHistory(const std::vector<VersionChain>& chains) {
  std::vector<ImportRecord> history;
  for (const VersionChain& chain : chains) {
    if (chain.size() < 2) continue;
    std::size_t first = chain.size() > kMaxHistoryVersions ? chain.size() - kMaxHistoryVersions : 0;
    // Article texts of every joined version, by number.
    std::vector<std::map<long, std::string>> articles;
    for (std::size_t v = first; v < chain.size(); ++v) {
      std::map<long, std::string> by_number;
      for (auto& [number, text] : SplitArticles(chain[v]->cite_text)) by_number.emplace(number, std::move(text));
      articles.push_back(std::move(by_number));
    }
    const ImportRecord& current = *chain.back();
    for (const auto& [number, text] : articles.back()) {
      ImportRecord r;
      r.library = "his";
      r.key = current.key + "#" + std::to_string(number);
      r.join_column = std::string(kJoinColumn);
      r.joins.push_back({{current.library, current.key}, number});
      std::string content;
      // Oldest first into the wording, newest first into the joins after the current pair.
      for (std::size_t v = 0; v + 1 < articles.size(); ++v) {
        auto it = articles[v].find(number);
        if (it == articles[v].end()) continue;
        const ImportRecord& version = *chain[first + v];
        content += Wording(version, it->second);
        content += kVersionSeparator;
        r.joins.insert(r.joins.begin() + 1, {{version.library, version.key}, number});
      }
      if (r.joins.size() < 2) continue;  // no earlier version has this article
      content += Wording(current, text);
      r.fields.emplace_back(kContentColumn, std::move(content));
      history.push_back(std::move(r));
    }
  }
  return history;
}

}  // namespace lawsearch::update
