// The sample installation's data: a deterministic generator of a few hundred records
// across chl, lar, cas, fnl, fnln, art and eng with the structure of real ones (titles,
// dates, chapters, articles, citations between the sample laws, English versions of a
// few laws), with study material on the laws that have two versions: practice guides
// (jin) on cited articles and the interpretation work of the current 合同法 (syitem,
// sychapter, sylinklaw); their revision history (his) the table builder makes from the
// versions. chl, lar and cas are written as corpus texts and read by the corpus reader,
// so they take the same path as an imported corpus.
#pragma once

#include <vector>

#include "update/code_book.h"
#include "update/import_record.h"

namespace lawsearch::update {

struct SampleData {
  std::vector<ImportRecord> records;
  CodeBook codes;
};

// The same records on every call and every machine.
SampleData GenerateSample();

// The libraries the sample fills.
std::vector<std::string> SampleLibraries();

}  // namespace lawsearch::update
