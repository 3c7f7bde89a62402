// Turns import records into the data of each library: Gids from the Gid map, validity
// from version chains, the citations resolved against the imported laws, and the rows
// of the link table alf with their per-article counts.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "update/citations.h"
#include "update/code_book.h"
#include "update/data_file_writer.h"
#include "update/gid_map.h"
#include "update/import_record.h"

namespace lawsearch::update {

struct CitationCounts {
  long found = 0;       // citations of an article in the texts
  long in_cases = 0;    // of which in the texts of cases
  long resolved = 0;    // of which the cited law was imported
  long unresolved = 0;  // the cited title matched no imported law
  long rows = 0;        // link rows written
  long case_rows = 0;   // of which from a case
};

// A cited title that matched no imported law.
struct UnresolvedCitation {
  std::string title;            // as first cited (GBK); one entry per title key
  long count = 0;               // citations of it
  std::string citing_library;   // the first record citing it
  std::uint32_t citing_gid = 0;
  std::string citing_title;
};

struct BuiltTables {
  std::map<std::string, DataFileWriter> libraries;         // library → its records
  std::map<std::string, std::set<std::uint32_t>> gids;     // library → Gids written
  std::map<std::string, std::vector<std::uint32_t>> order; // library → Gid of each record, in file order
  DataFileWriter links;                                    // the rows of alf
  std::set<std::string> link_keys;                         // "Gid HtmGid Tiao Km" of each row
  // Libraries whose records have no number of their own (sylinklaw): library → the
  // values of their Gid columns of each record, "SYGid LawGid".
  std::map<std::string, std::set<std::string>> row_keys;
  CitationCounts citations;
  std::vector<UnresolvedCitation> unresolved;              // most cited first, then by title
  CodeBook codes;                                          // the validity codes the records got
};

// Builds every library of `records` (any order; the result does not depend on it).
// New keys get numbers in `gids`. Records of a library the import does not write, or
// whose library ran out of numbers, are skipped and counted in *skipped. The laws with
// earlier versions get their revision history (revision_history.h) in his. A citation
// may also name a law by a short name of `short_names` (LawTitleIndex::AddShortNames).
BuiltTables BuildTables(std::vector<ImportRecord> records, GidMap* gids, long* skipped,
                        const NameGroups& short_names = {});

}  // namespace lawsearch::update
