/*
 * Answers a query by a byte search through the records, one after another, with no index. Import
 * only remembers where the corpus is; Run filters each record, counts the matches and, depending
 * on the kind of work, adds up occurrences or collects rows to sort by date. For relevance work it
 * fills in the count alone.
 */
#include "scan_engine.h"

#include <algorithm>
#include <string_view>

#include <string.h>

namespace lawsearch::bench {
namespace {

// Non-overlapping occurrences of `word` in `text` (UTF-8, so no false hit inside a character).
const char* Find(std::string_view text, size_t from, std::string_view word) {
  return static_cast<const char*>(memmem(text.data() + from, text.size() - from, word.data(), word.size()));
}

std::int64_t Occurrences(std::string_view text, std::string_view word) {
  std::int64_t n = 0;
  // The search resumes after the whole match: "aa" in "aaaa" is found at 0 and 2, which gives 2,
  // not 3.
  for (const char* at = Find(text, 0, word); at; at = Find(text, at - text.data() + word.size(), word)) ++n;
  return n;
}

bool Contains(std::string_view text, std::string_view word) { return Find(text, 0, word) != nullptr; }

}  // namespace

bool ScanEngine::Import(const Corpus& corpus, std::string*) {
  // The corpus is not copied, so it must outlive the calls to Run().
  corpus_ = &corpus;
  return true;
}

QueryResult ScanEngine::Run(const Query& q) {
  QueryResult r;
  r.count = 0;
  if (q.work == Work::kCountOccurrences) r.occurrences = 0;
  struct Row {
    std::string_view date;
    std::int64_t id;
  };
  std::vector<Row> rows;
  for (size_t n = 0; n < corpus_->size(); ++n) {
    const Document& d = corpus_->utf8[corpus_->base(n)];
    if (!q.level.empty() && d.level != q.level) continue;
    // Dates are yyyy.mm.dd, so comparing them as strings follows the calendar. A record without a
    // date fails either bound.
    if (!q.date_from.empty() && (d.date.empty() || d.date < q.date_from)) continue;
    if (!q.date_to.empty() && (d.date.empty() || d.date > q.date_to)) continue;
    bool ok = true;
    for (const auto& w : q.title_all) ok = ok && Contains(d.title, w);
    for (const auto& w : q.text_all) ok = ok && Contains(d.text, w);
    for (const auto& w : q.text_none) ok = ok && !Contains(d.text, w);
    if (!ok) continue;
    ++r.count;
    if (q.work == Work::kCountOccurrences) {
      for (const auto& w : q.title_all) r.occurrences += Occurrences(d.title, w);
      for (const auto& w : q.text_all) r.occurrences += Occurrences(d.text, w);
    }
    // Ids count from 1, like the keys the SQLite engine inserts, so top_ids can be compared.
    if (q.work == Work::kTopByDate) rows.push_back({d.date, static_cast<std::int64_t>(n + 1)});
  }
  if (q.work == Work::kTopByDate) {
    // Newest first, records without a date last, ties in insertion order.
    auto newer = [](const Row& a, const Row& b) {
      if (a.date.empty() != b.date.empty()) return b.date.empty();
      if (a.date != b.date) return a.date > b.date;
      return a.id < b.id;
    };
    size_t k = std::min<size_t>(kTopRows, rows.size());
    // Only the first k rows need to be in order; k falls below 20 when fewer records match.
    std::partial_sort(rows.begin(), rows.begin() + k, rows.end(), newer);
    for (size_t i = 0; i < k; ++i) {
      r.top_ids.push_back(rows[i].id);
      r.top_dates.emplace_back(rows[i].date);
    }
  }
  return r;
}

}  // namespace lawsearch::bench
