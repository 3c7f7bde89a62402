// One record on its way into a library, before its Gid is known: what the corpus
// reader and the sample generator produce and the table builder turns into data files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawsearch::update {

// Another record's Gid, known only once the table builder has numbered the records.
struct GidRef {
  std::string library;    // the library of the record named
  std::string key;        // its Gid map key
  bool reserved = false;  // a number of the library's own that no record holds (an interpretation work)
};

// One article of a law that a record belongs to.
struct ArticleJoin {
  GidRef law;
  long article = 0;
};

struct ImportRecord {
  std::string library;        // chl, lar, cas, fnl, fnln, art, eng, jin, his, syitem, sychapter, sylinklaw
  std::string key;            // the Gid map key: the file's path in the corpus (UTF-8)
  std::string title;          // GBK
  std::string date;           // issue date yyyy.mm.dd (Name/Fdate of link rows)
  std::string version_date;   // orders the versions of one title; empty: `date`
  std::string level;          // 效力级别 code (chl, lar), without "#"
  bool versioned = false;     // chl, lar: gets 时效性 from its version chain by title
  std::string cite_text;      // GBK text scanned for citations (and split into articles); empty: cites nothing
  // Columns other than the record's own number, 时效性 and 中文标志, in table order; empty
  // values are left out of the data file.
  std::vector<std::pair<std::string, std::string>> fields;
  std::string translates;     // eng: key of the chl record it translates
  // Columns whose value is another record's Gid (TGid, SYGid, LawGid); left out when the
  // record named was not imported.
  std::vector<std::pair<std::string, GidRef>> gid_fields;
  // The law articles the record belongs to (jin, his, syitem): written into `join_column`
  // as "@gid#article@" pairs, one after the other, when it is set, and counted in the
  // article's link rows (His, Jin, Siy).
  std::vector<ArticleJoin> joins;
  std::string join_column;
};

// How the records of a library are numbered and where their number is stored.
struct LibraryNumbering {
  std::string_view number_space;  // the Gid map library whose numbers it takes
  std::uint32_t prefix;           // top byte of the Gid (0 for libraries without one)
  std::string_view id_column;     // the column of the record's own number; empty: none
  bool text_id;                   // the id column is a text column
};

// The numbering of `library`; nullptr for libraries the import does not write.
// fnln shares the numbers of fnl (both hold the same judgments); the chapters of an
// interpretation work take numbers of syitem, so that a chapter Gid never equals an item's.
const LibraryNumbering* NumberingOf(std::string_view library);

// The Gid prefix (top byte) of the libraries the import writes; false for others.
bool GidPrefix(const std::string& library, std::uint32_t* prefix);

// The library whose Gid map numbers `library` uses (fnln → fnl, sychapter → syitem).
std::string GidLibrary(const std::string& library);

// The link-table group (Km) of a citing library: 1 chl, 2 lar, 3 cas, 4 fnl, 5 art;
// 0 for libraries whose citations are not linked.
int CitingGroup(const std::string& library);

// The join field text of one (law Gid, article) pair: "@gid#article@".
std::string ArticleJoinText(std::uint32_t gid, long article);

}  // namespace lawsearch::update
