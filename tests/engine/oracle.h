// A brute-force oracle for searches: records kept in the test, keywords matched by
// walking the GBK text character by character (with the system's character rule, but
// independently of the engine's index, candidates and confirmation).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace lawsearch::engine::testing {

struct OracleRecord {
  std::string key, title, text, level, date;
  std::string summary = {};  // a second long text, for tables that have one
};

// Occurrences of `keyword` in `text` at character boundaries, every start counted,
// ASCII letters compared without regard to case.
inline std::uint64_t Occurrences(std::string_view text, std::string_view keyword) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  std::uint64_t n = 0;
  for (std::size_t i = 0; i + keyword.size() <= text.size();) {
    bool same = true;
    for (std::size_t j = 0; j < keyword.size() && same;) {
      if (text::CharLength(text, i + j) == 2) {
        same = j + 1 < keyword.size() && text[i + j] == keyword[j] && text[i + j + 1] == keyword[j + 1];
        j += 2;
      } else {
        same = fold(text[i + j]) == fold(keyword[j]);
        j += 1;
      }
    }
    if (same) ++n;
    i += text::CharLength(text, i);
  }
  return n;
}

// One search and what it must find: the predicate over a record, and the positive
// keywords whose occurrences make totalkey (column "text" or "title").
struct OracleCase {
  std::string expression;
  std::function<bool(const OracleRecord&)> matches;
  std::vector<std::pair<std::string, std::string>> keywords;  // (column, keyword)
};

struct OracleTruth {
  int records = 0;
  std::uint64_t keys = 0;
};

inline OracleTruth Truth(const std::vector<OracleRecord>& records, const OracleCase& c) {
  OracleTruth t;
  for (const OracleRecord& r : records) {
    if (!c.matches(r)) continue;
    ++t.records;
    for (const auto& [column, keyword] : c.keywords) {
      if (column == "text") t.keys += Occurrences(r.text, keyword);
      if (column == "title") t.keys += Occurrences(r.title, keyword) > 0 ? 1 : 0;
    }
  }
  return t;
}

inline bool Has(std::string_view text, std::string_view keyword) { return Occurrences(text, keyword) > 0; }

// The keys of the records that `matches` finds, best first by BM25 over `keywords`
// (column "text" or "summary", keyword), ties in record order. Every statistic is
// counted over all of `records`: N records, df those holding the keyword, the field's
// average length in characters; k1 = 1.2, b = 0.75.
inline std::vector<std::string> Bm25Order(const std::vector<OracleRecord>& records,
                                          const std::function<bool(const OracleRecord&)>& matches,
                                          const std::vector<std::pair<std::string, std::string>>& keywords) {
  auto field = [](const OracleRecord& r, const std::string& column) -> const std::string& {
    return column == "summary" ? r.summary : r.text;
  };
  const double n = static_cast<double>(records.size()), k1 = 1.2, b = 0.75;
  std::vector<double> score(records.size(), 0.0);
  for (const auto& [column, keyword] : keywords) {
    double df = 0, total_length = 0;
    for (const OracleRecord& r : records) {
      df += Occurrences(field(r, column), keyword) > 0;
      total_length += static_cast<double>(text::CountChars(field(r, column)));
    }
    double average = total_length / n;
    double idf = std::log(1.0 + (n - df + 0.5) / (df + 0.5));
    for (std::size_t i = 0; i < records.size(); ++i) {
      double tf = static_cast<double>(Occurrences(field(records[i], column), keyword));
      double length = static_cast<double>(text::CountChars(field(records[i], column)));
      score[i] += idf * (tf * (k1 + 1)) / (tf + k1 * (1 - b + b * length / average));
    }
  }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (matches(records[i])) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return score[x] > score[y]; });
  std::vector<std::string> keys;
  for (std::size_t i : order) keys.push_back(records[i].key);
  return keys;
}

}  // namespace lawsearch::engine::testing
