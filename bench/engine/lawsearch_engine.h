// Our engine as the benchmark drives it: a fresh engine directory with one table, loaded
// from a data file with ImportFile and searched through engine::Engine.
#pragma once

#include <memory>
#include <string>

#include "query_mix.h"

namespace lawsearch::bench {

std::unique_ptr<BenchEngine> NewLawsearchEngine(const std::string& dir);

// For drivers that open the engine directory such an engine built (`dir`/engine) and search
// it themselves: its access string, its table, its key and date columns (GBK), and a
// query of the mix as the engine's expression and sort.
std::string LawsearchEngineDirectory(const std::string& dir);
const char* LawsearchAccess();
const char* LawsearchTable();
const char* LawsearchKeyColumn();
const char* LawsearchDateColumn();
std::string LawsearchExpression(const Query& query);
std::string LawsearchSort(const Query& query);

}  // namespace lawsearch::bench
