// Our engine as the benchmark drives it: a fresh engine directory with one table, loaded
// from a data file with ImportFile and searched through engine::Engine.
#pragma once

#include <memory>
#include <string>

#include "query_mix.h"

namespace lawsearch::bench {

std::unique_ptr<BenchEngine> NewLawsearchEngine(const std::string& dir);

}  // namespace lawsearch::bench
