// A brute-force oracle for searches: records kept in the test, keywords matched by
// walking the GBK text character by character (with the system's character rule, but
// independently of the engine's index, candidates and confirmation).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace lawsearch::engine::testing {

struct OracleRecord {
  std::string key, title, text, level, date;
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

}  // namespace lawsearch::engine::testing
