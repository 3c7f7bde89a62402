// A fake engine for tests that answers from scripted data: the directories it opens,
// the access string it takes, its tables (list entries, columns and records) and its
// error texts. It takes any call with any handle: what it was not told about fails as
// an engine without that data would (0 or a negative value), never the test. It counts
// the connections, lists and result sets handed out and not yet given back, so a test
// can check that the code under test releases what it opened.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::testing {

class FakeEngine : public engine::Engine {
 public:
  using Record = std::map<std::string, std::string>;  // column name -> value

  struct Table {
    std::string name;
    std::int32_t number = 0;          // the record count the table list gives
    std::string members;              // a view's member tables, comma-separated
    std::vector<std::string> fields;  // its columns, for the field list
    std::vector<Record> records;      // what a search finds, in insertion order
  };

  // What the fake holds (set before use).
  bool init_everywhere = true;              // EngineInit succeeds on any directory...
  std::set<std::string> good_directories;   // ...or, when false, only on these
  std::string access;                       // EngineConnect needs this (any when empty)
  engine::Handle connection = 7;            // what a successful EngineConnect returns
  // EngineErrorText answers these in turn; the last one stays.
  std::vector<std::string> error_texts = {"fake engine: cannot open"};
  std::vector<Table> tables;
  bool table_list_fails = false;            // ListObjects of tables fails

  // What is open (read after use).
  int open_connections() const;
  std::size_t open_lists() const;
  std::size_t open_results() const;

  int EngineInit(std::string_view directory) override;
  engine::Handle EngineConnect(std::string_view access) override;
  void EngineClose(engine::Handle connection) override;
  std::string EngineErrorText(int buffer_size) override;

  // Tables: every table ("*") or the one named. Fields: the columns of `table`, or the
  // one named `field`; a table it does not hold fails.
  int ListObjects(engine::Handle connection, engine::Handle* list, engine::ObjectKind kind, std::string_view table,
                  std::string_view field) override;
  int GetListEntry(engine::Handle list, engine::ListEntry* entry, int index) override;
  void FreeList(engine::Handle list) override;

  // The empty expression finds every record of the table; any other expression fails.
  // The sort is a list of "-col" and "+col" keys (text order); others keep insertion order.
  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view tables,
                        std::string_view expression, std::string_view sort) override;
  engine::Handle SearchCounted(engine::Handle connection, int* count, std::string_view tables,
                               std::string_view expression) override;
  int ReopenResult(engine::Handle select_id, engine::ResultInfo* info, std::string* expression) override;
  // The table searched, as the table list names it.
  int ResultTables(engine::Handle select_id, std::vector<std::string>* tables) override;
  void FreeResult(engine::Handle result) override;
  // Kept per thread and connection, as the real engine keeps it.
  void SetExpansion(engine::Handle connection, bool on) override;
  bool ExpansionOn(engine::Handle connection) override;

  // No record has keyword hits.
  int PrepareHits(engine::Handle result, std::string_view field) override;
  int GetHitInfo(engine::Handle result, engine::HitInfo* info, int record, std::string_view field) override;
  // A column the record lacks is an error; values are cut at `max_bytes` bytes.
  int ReadField(engine::Handle result, std::string* out, int record, std::string_view field,
                int max_bytes) override;
  int ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                    std::int64_t offset, int max_bytes) override;

  // The fake takes no writes.
  int SetRecordFormat(engine::Handle, char, std::string_view) override { return -1; }
  int ImportFile(engine::Handle, engine::ResultInfo*, std::string_view, std::string_view) override { return -1; }
  int ImportAndRemove(engine::Handle, engine::ResultInfo*, std::string_view, std::string_view,
                      const std::vector<std::string>&, int*) override {
    return -1;
  }
  int AppendRecord(engine::Handle, std::string_view, std::string_view) override { return -1; }
  int DeleteRecords(engine::Handle, std::string_view, std::string_view) override { return -1; }

 private:
  struct ResultSet {
    std::vector<Record> records;
    std::string expression;
    std::string table;
  };
  const Table* FindTable(std::string_view name) const;
  bool Connected(engine::Handle connection) const;
  engine::Handle Find(engine::Handle connection, std::string_view tables, std::string_view expression,
                      std::string_view sort, int* records);

  mutable std::mutex mutex_;
  int connections_ = 0;
  std::size_t errors_read_ = 0;
  engine::Handle next_handle_ = 100;
  std::map<engine::Handle, std::vector<engine::ListEntry>> lists_;
  std::map<engine::Handle, ResultSet> results_;
  std::set<std::pair<std::thread::id, engine::Handle>> expansion_;
};

}  // namespace lawsearch::testing
