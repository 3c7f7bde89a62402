/*
 * Answers how the records of each library are numbered, from one constant table that NumberingOf
 * searches and that GidPrefix and GidLibrary read through it. CitingGroup and ArticleJoinText
 * stand apart and do not use the table.
 */
#include "update/import_record.h"

#include "catalogue/field_descriptor.h"

namespace lawsearch::update {

namespace {

struct NumberingRow {
  std::string_view library;
  LibraryNumbering numbering;
};

// Rows that name the same number space, such as fnl and fnln, must carry the same prefix, or one
// number would give two different Gids.
constexpr NumberingRow kNumbering[] = {
    {"chl", {"chl", 0x00, catalogue::kGidColumn, false}},
    {"lar", {"lar", 0x01, catalogue::kGidColumn, false}},
    {"cas", {"cas", 0x02, catalogue::kGidColumn, false}},
    {"fnl", {"fnl", 0x07, catalogue::kGidColumn, false}},
    {"fnln", {"fnl", 0x07, catalogue::kGidColumn, true}},
    {"eng", {"eng", 0x08, catalogue::kGidColumn, true}},
    {"art", {"art", 0x14, catalogue::kGidColumn, false}},
    {"jin", {"jin", 0x33, catalogue::kGidColumn, false}},
    {"syitem", {"syitem", 0x32, catalogue::kGidColumn, false}},
    {"sychapter", {"syitem", 0x32, "Gid", false}},
    {"his", {"his", 0x00, "ID", false}},
    // Interpretation links have no number of their own: they are told apart by (SYGid, LawGid).
    {"sylinklaw", {"sylinklaw", 0x00, "", false}},
};

}  // namespace

const LibraryNumbering* NumberingOf(std::string_view library) {
  for (const NumberingRow& row : kNumbering) {
    if (row.library == library) return &row.numbering;
  }
  return nullptr;
}

// *prefix is left as it was when the answer is false. 0 is a real prefix (chl), so only the return
// value tells an unknown library.
bool GidPrefix(const std::string& library, std::uint32_t* prefix) {
  const LibraryNumbering* numbering = NumberingOf(library);
  if (numbering == nullptr) return false;
  *prefix = numbering->prefix;
  return true;
}

std::string GidLibrary(const std::string& library) {
  const LibraryNumbering* numbering = NumberingOf(library);
  return numbering == nullptr ? library : std::string(numbering->number_space);
}

int CitingGroup(const std::string& library) {
  if (library == "chl") return 1;
  if (library == "lar") return 2;
  if (library == "cas") return 3;
  if (library == "fnl") return 4;
  if (library == "art") return 5;
  return 0;
}

// The "@" on both sides bounds the numbers: a search for "@12#3@" finds neither "@12#35@" nor
// "@112#3@".
std::string ArticleJoinText(std::uint32_t gid, long article) {
  return "@" + std::to_string(gid) + "#" + std::to_string(article) + "@";
}

}  // namespace lawsearch::update
