// The sample's study material on articles of its laws: an interpretation work of one
// law (syitem items, sychapter chapters, its sylinklaw row) and practice guides (jin)
// joined to cited articles.
#pragma once

#include <string>
#include <vector>

#include "update/code_book.h"
#include "update/import_record.h"
#include "update/law_text.h"

namespace lawsearch::update {

// A sample law the material is put on: its current version.
struct MaterialLaw {
  std::string key;          // Gid map key (chl)
  std::string title;        // GBK
  std::string date;         // of the version, yyyy.mm.dd
  std::vector<long> cited;  // its articles that other sample texts cite, ascending
};

// The interpretation work's fixed parts: its key (a number of syitem no record holds)
// and the key of its chapter `n` (from 1).
std::string InterpretationWorkKey();
std::string InterpretationChapterKey(int n);

// The interpretation work of `law` (whose text is `text`): one syitem record per article
// (ChapterNum, ItemNum, Name, CTitle, ItemContent, 全文, TGid, CGid), one sychapter
// record per chapter and the sylinklaw row linking the work to the law.
void AddInterpretationWork(const MaterialLaw& law, const LawText& text, std::vector<ImportRecord>* records);

// Practice guides on cited articles of `laws` (the first law gets the most, one of its
// articles two guides, one guide joins articles of two laws), with their SORT_ID codes.
void AddPracticeGuides(const std::vector<MaterialLaw>& laws, std::vector<ImportRecord>* records, CodeBook* codes);

// The articles of the law titled `title` that `records` cite (by the citations the
// table builder links), ascending.
std::vector<long> CitedArticles(const std::vector<ImportRecord>& records, const std::string& title);

}  // namespace lawsearch::update
