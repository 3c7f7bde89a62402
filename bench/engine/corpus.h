// The law corpus as the benchmark loads it: one record per Markdown file, in GBK for
// our engine and (the same texts, converted back) in UTF-8 for the peers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lawsearch::bench {

struct Document {
  std::string title;
  std::string level;  // 法律, 行政法规, 司法解释, 部门规章, 地方法规, 案例
  std::string date;   // yyyy.mm.dd or empty
  std::string text;
};

struct Corpus {
  std::vector<Document> gbk;
  std::vector<Document> utf8;   // the GBK texts converted back, so all engines see the same text
  int copies = 1;               // the corpus is repeated this many times, each copy with its own ids
  std::int64_t replaced = 0;    // characters without a GBK form, replaced by '?'
  std::int64_t bytes_utf8 = 0;  // size of one copy's texts

  // Shards: this corpus holds record n only when n % shard_count == shard (keys unchanged).
  int shard_count = 1;
  int shard = 0;

  // Records of all copies. The copies are never materialised: record n is made from its
  // base document when an engine loads it, so memory holds one copy whatever `copies` is.
  std::size_t size() const { return gbk.size() * static_cast<std::size_t>(copies); }
  // Record `n` of all copies (0-based) is base document n % base count; its key is n + 1.
  std::size_t base(std::size_t n) const { return n % gbk.size(); }
  bool holds(std::size_t n) const { return n % static_cast<std::size_t>(shard_count) == static_cast<std::size_t>(shard); }
  // Records this corpus (or shard) holds.
  std::size_t held() const {
    std::size_t all = size(), k = static_cast<std::size_t>(shard_count), s = static_cast<std::size_t>(shard);
    return all / k + (s < all % k ? 1 : 0);
  }
};

// Reads every document under `dir` (files *.md except _index.md). False with *error on failure.
bool ReadCorpus(const std::string& dir, int copies, Corpus* corpus, std::string* error);

}  // namespace lawsearch::bench
