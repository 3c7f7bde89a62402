// An engine for the catalogue tests: a fixed table list, a fixed dbupmaxid result and a
// fixed field list, with a record of the lists and result sets released.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::catalogue::testing {

class ScriptedEngine : public engine::Engine {
 public:
  static constexpr engine::Handle kConnection = 7;
  static constexpr engine::Handle kTableList = 41;
  static constexpr engine::Handle kFieldList = 42;
  static constexpr engine::Handle kResult = 51;

  // ListObjects of tables: this count (may be negative) and these entries.
  int table_count = 0;
  std::vector<engine::ListEntry> tables;
  // ListObjects of fields: the count.
  int field_count = 0;
  // Search of dbupmaxid: 0 = failure; else a set of `uptime_records` records whose UpTime
  // read answers `uptime_read` with the text `uptime`.
  bool uptime_found = false;
  int uptime_records = 0;
  int uptime_read = 0;
  std::string uptime;

  // What the code under test asked for.
  std::vector<engine::Handle> freed_lists;
  std::vector<engine::Handle> freed_results;
  std::vector<std::string> listed;  // "kind table field" per ListObjects call
  std::vector<std::string> searched;  // "tables|expression|sort" per Search call

  int EngineInit(std::string_view) override { return 0; }
  engine::Handle EngineConnect(std::string_view) override { return kConnection; }
  void EngineClose(engine::Handle) override {}
  std::string EngineErrorText(int) override { return std::string(); }

  int ListObjects(engine::Handle connection, engine::Handle* list, engine::ObjectKind kind,
                  std::string_view table, std::string_view field) override {
    listed.push_back(std::to_string(static_cast<int>(kind)) + " " + std::string(table) + " " + std::string(field));
    if (connection != kConnection) return -1;
    if (kind == engine::ObjectKind::kFields) {
      if (field_count >= 0) *list = kFieldList;
      return field_count;
    }
    if (table_count >= 0) *list = kTableList;
    return table_count;
  }
  int GetListEntry(engine::Handle list, engine::ListEntry* entry, int index) override {
    if (list != kTableList || index < 0 || index >= static_cast<int>(tables.size())) return -1;
    *entry = tables[static_cast<std::size_t>(index)];
    return 0;
  }
  void FreeList(engine::Handle list) override { freed_lists.push_back(list); }

  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view tables_,
                        std::string_view expression, std::string_view sort) override {
    searched.push_back(std::string(tables_) + "|" + std::string(expression) + "|" + std::string(sort));
    if (connection != kConnection || !uptime_found) return 0;
    info->records = uptime_records;
    return kResult;
  }
  engine::Handle SearchCounted(engine::Handle, int*, std::string_view, std::string_view) override { return 0; }
  int ReopenResult(engine::Handle, engine::ResultInfo*, std::string*) override { return -1; }
  void FreeResult(engine::Handle result) override { freed_results.push_back(result); }
  void SetExpansion(engine::Handle, bool) override {}
  int PrepareHits(engine::Handle, std::string_view) override { return -1; }
  int GetHitInfo(engine::Handle, engine::HitInfo*, int, std::string_view) override { return -1; }
  int ReadField(engine::Handle result, std::string* out, int record, std::string_view field,
                int max_bytes) override {
    if (result != kResult || record != 0 || field != "UpTime" || max_bytes != 1023) return -1;
    *out = uptime;
    return uptime_read;
  }
  int ReadFieldPart(engine::Handle, std::string*, int, std::string_view, std::int64_t, int) override { return -1; }
  int SetRecordFormat(engine::Handle, char, std::string_view) override { return -1; }
  int ImportFile(engine::Handle, engine::ResultInfo*, std::string_view, std::string_view) override { return -1; }
  int AppendRecord(engine::Handle, std::string_view, std::string_view) override { return -1; }
  int DeleteRecords(engine::Handle, std::string_view, std::string_view) override { return -1; }
};

}  // namespace lawsearch::catalogue::testing
