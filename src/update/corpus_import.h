// Loading import records into the engine: each library replaced in one data-file
// import followed by the removal of records whose files are gone, the link table alf
// rebuilt the same way, the update date in dbupmaxid, the base record of PackUpIdLog,
// the Gid map kept in the installation and js/ListFields.js written for the libraries;
// the generated section of the synonyms file (synonyms_file.h) and the list of
// unresolved citations (unresolved_list.h) written anew.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "text/convert.h"
#include "update/code_book.h"
#include "update/gid_map.h"
#include "update/import_record.h"
#include "update/table_builder.h"

namespace lawsearch::update {

struct ImportSummary {
  std::map<std::string, long> records;  // library → records it holds after the import
  std::map<std::string, long> removed;  // library → records removed (files gone)
  std::map<std::string, long> unchanged;  // library → records already stored as they are
  long files = 0;                       // corpus files read
  long skipped_files = 0;               // Markdown files outside the layout
  long skipped_records = 0;             // records without a Gid (see BuildTables)
  long replaced = 0;                    // characters without a GBK form
  text::ReplacedCharacters unmapped;    // those characters by code point
  std::map<char32_t, long> folded;      // spaces of other kinds folded before the conversion
  CitationCounts citations;
  long unresolved_titles = 0;           // titles of the unresolved citations
  std::string unresolved_list;          // where they are listed (UnresolvedCitationsPath)
  long synonym_groups = 0;              // groups of the generated section of the synonyms file
  std::string synonyms_file;            // where it is
  long link_rows_removed = 0;
  std::vector<std::string> key_changes;  // tables given the catalogue's present key, one line each
  double seconds = 0;
};

struct ImportTarget {
  std::string setup_dir;              // the installation: <setup>/lawfile is the engine directory
  std::string access;                 // the engine directory's access string
  std::vector<std::string> libraries; // the libraries this import replaces (others are left alone)
  std::string package_name;           // PackFileName of the base record
  std::function<void(const std::string&)> progress;  // one line of progress (UTF-8), or none
};

// Where the Gid map of an installation lives, and the digests of what was loaded.
std::string GidMapPath(const std::string& setup_dir);
std::string LoadedStatePath(const std::string& setup_dir);
// Where each import lists the cited titles that matched no imported law.
std::string UnresolvedCitationsPath(const std::string& setup_dir);

// Loads `records` (with the codes they use) into the installation. False with *error
// when nothing could be loaded; a library whose load failed keeps its old records.
// Citations may name a law by a short name of the synonyms file's groups.
bool ImportRecords(const ImportTarget& target, std::vector<ImportRecord> records, CodeBook codes,
                   ImportSummary* summary, std::string* error);

// Reads the corpus directory `corpus_dir` (the layout of the law corpus) into records of
// chl, lar and cas with the codes they use, using up to eight threads; counts files and
// replaced characters in *summary.
bool ReadCorpus(const std::string& corpus_dir, const ImportTarget& target, std::vector<ImportRecord>* records,
                CodeBook* codes, ImportSummary* summary, std::string* error);

// ReadCorpus, then ImportRecords into chl, lar, cas and his (the revision history of
// the laws the corpus holds in several versions).
bool ImportCorpus(const std::string& corpus_dir, ImportTarget target, ImportSummary* summary,
                  std::string* error);

// Generates the sample data (sample_generator.h) and loads it with ImportRecords into
// the libraries of SampleLibraries().
bool ImportSample(ImportTarget target, ImportSummary* summary, std::string* error);

// Gives the case categories (类别, folder names) of the cas records of `records` their
// stable three-digit codes (numbers of the Gid map's "cas.sort_id"), used in `codes`.
void CodeCaseCategories(std::vector<ImportRecord>* records, GidMap* gids, CodeBook* codes);

// The summary as lines for people (UTF-8).
std::string FormatSummary(const ImportSummary& summary);

}  // namespace lawsearch::update
