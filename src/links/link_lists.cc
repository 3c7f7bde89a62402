/*
 * Turns link rows into the one page of records to be listed, with their field values. The steps
 * build on each other: GroupLinkRows collects records per entry, SelectPage counts them and cuts
 * them to a page, and ReadListFields then searches the engine for the remaining records only. The
 * optional list carries the state between them: it exists once an entry has rows, and after
 * SelectPage at most one entry still has it.
 */
#include "links/link_lists.h"

#include <algorithm>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "catalogue/field_descriptor.h"
#include "engine/result_guard.h"
#include "frame/text_routines.h"
#include "record/field_readers.h"
#include "text/ascii_case.h"

namespace lawsearch::links {

std::vector<LinkLibrary> GroupLinkRows(std::vector<LinkLibEntry> entries, const std::vector<LinkRow>& rows) {
  std::vector<LinkLibrary> libraries;
  libraries.reserve(entries.size());
  for (LinkLibEntry& entry : entries) libraries.push_back({std::move(entry), std::nullopt});

  // Per entry, where each record sits in its list.
  std::vector<std::unordered_map<std::uint32_t, std::size_t>> index(libraries.size());
  std::string current;
  // Points into `libraries`, which no longer grows, so it stays valid through the loop.
  LinkLibrary* target = nullptr;
  std::size_t target_index = 0;
  for (const LinkRow& row : rows) {
    std::string library = catalogue::LibraryFromGid(row.gid);
    // The entry is looked up only when the library differs from that of the row before: rows of A,
    // A, B, A cost three lookups. The empty test makes sure the first row gets one.
    if (library != current || current.empty()) {
      current = std::move(library);
      target = nullptr;
      for (std::size_t i = 0; i < libraries.size(); ++i) {
        // With duplicate codes the first entry takes all the rows.
        if (libraries[i].entry.code == current) {
          target = &libraries[i];
          target_index = i;
          break;
        }
      }
      if (target) {
        target->entry.active = true;
        // A later run of the same library adds to the list it already has.
        if (!target->list) target->list.emplace();
      }
    }
    if (!target) continue;
    LinkRecordList& list = *target->list;
    // The size is the place a new record will get; a known Gid keeps its old place. Gids 7, 9, 7
    // with Ci 2, 1, 3 give record 7 with key 5, record 9 with key 1, and totalkey 3.
    auto [at, added] = index[target_index].try_emplace(row.gid, list.records.size());
    if (added) list.records.push_back({.position = 0, .key = 0, .id = row.gid, .values = {}});
    list.records[at->second].key += row.ci;
    ++list.totalkey;
  }
  return libraries;
}

std::int64_t SelectPage(std::vector<LinkLibrary>* libraries, const std::string& preferred, std::int64_t page,
                        std::int64_t page_size) {
  auto listed = [](const LinkLibrary& l) { return l.entry.active && l.list && !l.list->records.empty(); };
  std::int64_t selected = -1;
  for (std::size_t i = 0; i < libraries->size(); ++i) {
    LinkLibrary& library = (*libraries)[i];
    // An entry active only through its "-" has no list and keeps the counts the keylist gave it.
    if (!library.entry.active || !library.list) continue;
    // Counted before the cut below, so the totals cover the whole list and not just the page.
    library.entry.totalrec = static_cast<std::int64_t>(library.list->records.size());
    library.entry.totalkey = library.list->totalkey;
    if (selected < 0 && listed(library) && library.entry.code == preferred) selected = static_cast<std::int64_t>(i);
  }
  if (selected < 0) {
    for (std::size_t i = 0; i < libraries->size() && selected < 0; ++i) {
      if (listed((*libraries)[i])) selected = static_cast<std::int64_t>(i);
    }
  }
  for (std::size_t i = 0; i < libraries->size(); ++i) {
    LinkLibrary& library = (*libraries)[i];
    if (static_cast<std::int64_t>(i) != selected) {
      library.list.reset();
      continue;
    }
    library.entry.pagesize = page_size;
    library.entry.pageno = page;
    std::vector<LinkRecord>& records = library.list->records;
    const std::int64_t count = static_cast<std::int64_t>(records.size());
    // page and page_size are 32-bit values: their product fits 64 bits.
    const std::int64_t start = page * page_size;
    // A page past the end loses its list, but its index is still returned.
    if (start >= count) {
      library.list.reset();
      continue;
    }
    const std::int64_t end = std::min(start + page_size, count);
    // Pages count from the end while records keep their order. With 45 records and size 20, page 1
    // has start 20 and end 40: the tail from index 25 goes, then the first 5, leaving 5 to 24.
    // Page 2 leaves 0 to 4. This needs page >= 0 and page_size >= 1.
    records.erase(records.begin() + (count - start), records.end());
    records.erase(records.begin(), records.begin() + (count - end));
  }
  return selected;
}

void ReadListFields(const frame::EngineConnection& connection, LinkLibrary* library) {
  if (!library->list || library->list->records.empty()) return;
  std::vector<LinkRecord>& records = library->list->records;
  const std::vector<std::string>& names = library->entry.fields;
  for (std::size_t r = 0; r < records.size(); ++r) {
    records[r].position = static_cast<std::int64_t>(r);
    // Sized before any early return, so each record has one value per field even when the search
    // fails.
    records[r].values.assign(names.size(), std::string());
  }
  if (names.empty()) return;

  const catalogue::FieldTable fields = catalogue::SearchFields(library->entry.code);
  std::vector<const catalogue::FieldDescriptor*> asked;
  for (const std::string& name : names) {
    auto found = std::find_if(fields.begin(), fields.end(),
                              [&](const catalogue::FieldDescriptor& f) { return text::SameName(f.Code, name); });
    // An unknown name keeps its slot as null: its value stays empty and the later columns do not
    // shift.
    asked.push_back(found == fields.end() ? nullptr : &*found);
  }

  // Result rows are matched by id, so they need not come in the order of the list.
  std::unordered_map<std::uint32_t, std::size_t> by_id;
  std::string expression = std::string(catalogue::kGidColumn) + "=";
  for (std::size_t r = 0; r < records.size(); ++r) {
    by_id.emplace(records[r].id, r);
    if (r > 0) expression += ',';
    // One search covers the whole page: ids 7 and 9 give the column name followed by ='7','9'.
    expression += '\'' + std::to_string(records[r].id) + '\'';
  }
  engine::Engine& engine = connection.engine();
  engine::ResultInfo info;
  const engine::Handle result =
      engine.Search(connection.m_hConnection, &info, library->entry.code, expression, "");
  engine::ResultGuard release(engine, result);
  if (result == 0) return;
  for (int row = 0; row < info.records; ++row) {
    std::string id_text;
    record::ReadRecordField(engine, result, catalogue::kKindChar, catalogue::kGidColumn, row, &id_text);
    auto at = by_id.find(static_cast<std::uint32_t>(frame::DigitsToInt(id_text)));
    if (at == by_id.end()) continue;
    LinkRecord& record = records[at->second];
    for (std::size_t f = 0; f < asked.size(); ++f) {
      if (!asked[f]) continue;
      std::string value;
      // Every value is read in one piece, cut to whole characters.
      record::ReadRecordField(engine, result, catalogue::kKindChar, asked[f]->ColumnName, row, &value);
      if (asked[f]->Kind == catalogue::kKindList) value = frame::FirstListCode(value);
      record.values[f] = std::move(value);
    }
  }
}

}  // namespace lawsearch::links
