// A small installation source for the count tests: law texts in the corpus layout
// (national laws, regulations, interpretations and rules of chl, local regulations of
// lar, cases of cas) and a data file of chl records whose levels no corpus folder
// gives. Each record is declared with the values it must be stored with, so the
// expected counts come from this declaration alone.
#pragma once

#include <string>
#include <vector>

#include "result_counts/truth.h"

namespace lawsearch::testing {

// Writes the law texts under `corpus_dir` and the data file for chl at `data_file`.
void WriteFixture(const std::string& corpus_dir, const std::string& data_file);

// The records the fixture declares, as they must be stored.
std::vector<TruthRecord> FixtureRecords();

}  // namespace lawsearch::testing
