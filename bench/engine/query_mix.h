// The query mix every engine runs, described once so that each engine does the same work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lawsearch::bench {

enum class Work {
  kCount,             // the number of matching records
  kCountOccurrences,  // and the occurrences of the positive keywords in them
  kTopByDate,         // and the first 20 by issue date, newest first (their fields read)
  kTopByRelevance,    // and the first 20 by relevance (their fields read)
};

// All texts UTF-8. Every condition must hold.
struct Query {
  std::string name;
  std::string what;
  std::vector<std::string> title_all;  // the title contains each
  std::vector<std::string> text_all;   // the full text contains each
  std::vector<std::string> text_none;  // the full text contains none
  std::string level;                   // the level equals this, unless empty
  std::string date_from, date_to;      // yyyy.mm.dd, inclusive, unless empty
  Work work = Work::kCount;
};

constexpr int kTopRows = 20;

struct QueryResult {
  std::int64_t count = -1;
  std::int64_t occurrences = -1;     // -1: not asked for
  std::vector<std::int64_t> top_ids;  // keys of the first rows
  std::vector<std::string> top_dates; // their dates (ties make ids differ between engines)
  std::string error;                  // non-empty when the query failed
};

const std::vector<Query>& QueryMix();

// A benchmarked engine: loads the corpus, then answers the mix.
class BenchEngine {
 public:
  virtual ~BenchEngine() = default;
  virtual std::string Name() const = 0;
  // Loads and indexes every record of the corpus. False with *error on failure.
  virtual bool Import(const struct Corpus& corpus, std::string* error) = 0;
  virtual QueryResult Run(const Query& query) = 0;
  // The import time to report when only part of Import() counts (seconds), else negative.
  virtual double ImportSeconds() const { return -1; }
  // Likewise the CPU seconds of the process (every thread) that count, else negative.
  virtual double ImportCpuSeconds() const { return -1; }
  // A remark printed with the import time.
  virtual std::string ImportNote() const { return {}; }
};

}  // namespace lawsearch::bench
