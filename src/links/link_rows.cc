/*
 * Turns the result of an engine search into plain rows and tallies them per category.
 * SearchLinkRows copies the columns out as numbers, so CountCategories needs no engine and can run
 * on the same rows for one article after another. Rows with a zero top byte in the Gid are sorted
 * by their SubKm bits, the others by that byte.
 */
#include "links/link_rows.h"

#include <unordered_set>

#include "catalogue/field_descriptor.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"
#include "links/keylist.h"
#include "record/field_readers.h"

namespace lawsearch::links {
namespace {

std::int64_t ReadColumn(engine::Engine& engine, engine::Handle result, std::string_view column, int row) {
  std::string value;
  record::ReadRecordField(engine, result, catalogue::kKindChar, column, row, &value);
  return ReadNumber(value);
}

// The category index of a row for the libraries counted by the Gid's top byte; -1 for
// laws (counted by their bits) and for libraries not counted.
int LibraryCategory(std::uint32_t gid) {
  // The indexes follow the order of kCategories and must change with it: Gid 0x07000012 has top
  // byte 0x07 and gives 7, the fnl line.
  switch (gid >> 24) {
    case 0x01: return 5;
    case 0x02: return 6;
    case 0x07: return 7;
    case 0x14: return 8;
    default: return -1;
  }
}

}  // namespace

bool SearchLinkRows(const frame::EngineConnection& connection, std::string_view expression, std::string_view sort,
                    std::vector<LinkRow>* rows, std::string* error) {
  rows->clear();
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  const engine::Handle result = engine.Search(connection.m_hConnection, &info, kLinkLibrary, expression, sort);
  engine::ResultGuard release(engine, result);
  if (result == 0) {
    *error = engine.EngineErrorText(256);
    return false;
  }
  // A negative count becomes 0, since the cast for reserve would make it a huge size.
  const int count = info.records > 0 ? info.records : 0;
  rows->reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    LinkRow row;
    row.tiao = ReadColumn(engine, result, "Tiao", r);
    row.gid = static_cast<std::uint32_t>(ReadColumn(engine, result, "Gid", r));
    row.subkm = ReadColumn(engine, result, "SubKm", r);
    row.ci = ReadColumn(engine, result, "Ci", r);
    rows->push_back(row);
  }
  return true;
}

bool CountCategories(const std::vector<LinkRow>& rows, std::int64_t tiao,
                     std::array<CategoryCount, kCategoryCount>* counts) {
  *counts = {};
  std::array<std::unordered_set<std::uint32_t>, kCategoryCount> seen;
  bool any = false;
  auto add = [&](std::size_t category, const LinkRow& row) {
    (*counts)[category].totalkey += row.ci;
    // Two rows of one Gid with Ci 2 and 3 add 5 to totalkey but only 1 to totalrec.
    if (seen[category].insert(row.gid).second) ++(*counts)[category].totalrec;
  };
  for (const LinkRow& row : rows) {
    if (row.tiao != tiao) continue;
    any = true;
    if ((row.gid >> 24) == 0) {
      // The bits can overlap: SubKm 5 has bits 0 and 2, so the row counts in categories 0 and 2,
      // with its full Ci in both.
      for (std::size_t bit = 0; bit < 5; ++bit) {
        if (row.subkm & (std::int64_t{1} << bit)) add(bit, row);
      }
    } else if (const int category = LibraryCategory(row.gid); category >= 0) {
      add(static_cast<std::size_t>(category), row);
    }
  }
  // True once the article has a row, even when that row fits no category and all counts stay zero.
  return any;
}

}  // namespace lawsearch::links
