// Reading a directory in the corpus layout: which files are records of which library
// (by folder), and each file turned into an import record (title, dates, issuing body,
// level, document number, category, the HTML full text).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "text/convert.h"
#include "update/code_book.h"
#include "update/import_record.h"

namespace lawsearch::update {

// Where a file of the corpus belongs, from its path.
struct CorpusFile {
  std::string path;          // relative to the corpus directory, UTF-8
  std::string library;       // chl, lar, cas
  std::string level;         // 效力级别 code (chl, lar)
  std::string body_code;     // 发布部门 code given by the folder, when it names one
  std::string category;      // cas: the topic folder; chl laws: the branch of law folder (GBK)
  std::string version_date;  // from a name ending "(YYYY-MM-DD).md", as yyyy.mm.dd
};

// Classifies `relative_path` (UTF-8); false for files that are no record (_index.md,
// other files, folders outside the layout).
bool ClassifyCorpusPath(const std::string& relative_path, CorpusFile* file);

struct CorpusRecord {
  ImportRecord record;
  long replaced = 0;                   // characters without a GBK form
  text::ReplacedCharacters unmapped;   // those characters by code point
  std::map<char32_t, long> folded;     // spaces of other kinds folded (space_folding.h)
  CodeBook codes;                      // the codes the record uses, with their display texts
};

// Turns one file's UTF-8 text into its record, its spaces folded first.
CorpusRecord ReadCorpusText(const CorpusFile& file, std::string_view utf8);

struct CorpusListing {
  std::vector<CorpusFile> files;  // sorted by path
  long skipped = 0;               // Markdown files outside the layout
};

// Lists the record files under `dir`. False with *error when `dir` cannot be read.
bool ListCorpus(const std::string& dir, CorpusListing* listing, std::string* error);

}  // namespace lawsearch::update
