// One record on its way into a library, before its Gid is known: what the corpus
// reader and the sample generator produce and the table builder turns into data files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lawsearch::update {

struct ImportRecord {
  std::string library;        // chl, lar, cas, fnl, fnln, art, eng
  std::string key;            // the Gid map key: the file's path in the corpus (UTF-8)
  std::string title;          // GBK
  std::string date;           // issue date yyyy.mm.dd (Name/Fdate of link rows)
  std::string version_date;   // orders the versions of one title; empty: `date`
  std::string level;          // 效力级别 code (chl, lar), without "#"
  bool versioned = false;     // chl, lar: gets 时效性 from its version chain by title
  std::string cite_text;      // GBK text scanned for citations; empty: cites nothing
  // Columns other than 唯一标志, 时效性 and 中文标志, in table order; empty values are
  // left out of the data file.
  std::vector<std::pair<std::string, std::string>> fields;
  std::string translates;     // eng: key of the chl record it translates
};

// The Gid prefix (top byte) of the libraries the import writes; false for others.
// fnln shares the numbers of fnl: both hold the same judgments.
bool GidPrefix(const std::string& library, std::uint32_t* prefix);

// The library whose Gid map numbers `library` uses (fnln → fnl).
std::string GidLibrary(const std::string& library);

// The link-table group (Km) of a citing library: 1 chl, 2 lar, 3 cas, 4 fnl, 5 art;
// 0 for libraries whose citations are not linked.
int CitingGroup(const std::string& library);

}  // namespace lawsearch::update
