// Groonga as a peer: a table of the records with title, text (LongText), level and date
// columns; a TokenBigram lexicon with positions over title and text, and indexes on level
// and date for the filters.
#pragma once

#include <groonga.h>

#include <string>

#include "corpus.h"
#include "query_mix.h"

namespace lawsearch::bench {

class GroongaEngine : public BenchEngine {
 public:
  explicit GroongaEngine(std::string dir) : dir_(std::move(dir)) {}
  ~GroongaEngine() override;
  std::string Name() const override { return "groonga"; }
  bool Import(const Corpus& corpus, std::string* error) override;
  QueryResult Run(const Query& query) override;

  // The script-syntax filter a query becomes.
  static std::string Filter(const Query& query);

 private:
  bool Command(const std::string& command, std::string* error);

  std::string dir_;
  bool ctx_open_ = false;
  grn_ctx ctx_{};
  grn_obj* db_ = nullptr;
  grn_obj* docs_ = nullptr;
};

}  // namespace lawsearch::bench
