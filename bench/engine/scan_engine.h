// The reference: every text scanned for every query (no index). Its answers are the truth
// the indexed engines are checked against, and its time is the floor an index must beat.
#pragma once

#include "corpus.h"
#include "query_mix.h"

namespace lawsearch::bench {

class ScanEngine : public BenchEngine {
 public:
  std::string Name() const override { return "scan"; }
  bool Import(const Corpus& corpus, std::string* error) override;
  QueryResult Run(const Query& query) override;

 private:
  const Corpus* corpus_ = nullptr;
};

}  // namespace lawsearch::bench
