// The concrete engine: connections, lists and result sets over the tables of one
// engine directory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/new_engine.h"
#include "engine/result_cache.h"
#include "engine/table.h"

namespace lawsearch::engine {

class LawEngine : public Engine {
 public:
  explicit LawEngine(const EngineOptions& options);
  ~LawEngine() override;

  int EngineInit(std::string_view directory) override;
  Handle EngineConnect(std::string_view access) override;
  void EngineClose(Handle connection) override;
  std::string EngineErrorText(int buffer_size) override;

  int ListObjects(Handle connection, Handle* list, ObjectKind kind, std::string_view table,
                  std::string_view field) override;
  int GetListEntry(Handle list, ListEntry* entry, int index) override;
  void FreeList(Handle list) override;

  Handle Search(Handle connection, ResultInfo* info, std::string_view tables, std::string_view expression,
                std::string_view sort) override;
  Handle SearchCounted(Handle connection, int* count, std::string_view tables,
                       std::string_view expression) override;
  int ReopenResult(Handle select_id, ResultInfo* info, std::string* expression) override;
  int ResultTables(Handle select_id, std::vector<std::string>* tables) override;
  void FreeResult(Handle result) override;
  void SetExpansion(Handle connection, bool on) override;
  bool ExpansionOn(Handle connection) override;

  int PrepareHits(Handle result, std::string_view field) override;
  int GetHitInfo(Handle result, HitInfo* info, int record, std::string_view field) override;
  int ReadField(Handle result, std::string* out, int record, std::string_view field, int max_bytes) override;
  int ReadFieldPart(Handle result, std::string* out, int record, std::string_view field, std::int64_t offset,
                    int max_bytes) override;

  int SetRecordFormat(Handle connection, char separator, std::string_view list_separator) override;
  int ImportFile(Handle connection, ResultInfo* info, std::string_view table, std::string_view file) override;
  int ImportAndRemove(Handle connection, ResultInfo* info, std::string_view table, std::string_view file,
                      const std::vector<std::string>& removals, int* removed) override;
  int AppendRecord(Handle connection, std::string_view table, std::string_view record) override;
  int DeleteRecords(Handle connection, std::string_view table, std::string_view expression) override;

 private:
  struct Connection {
    char separator = '\n';
    std::string list_separator = ",";
  };
  struct Impl;

  // The connection's settings; false with the thread's error set when it is unknown.
  bool CheckConnection(Handle connection, Connection* copy);
  int Fail(std::string_view text);  // sets the thread's error, returns -1
  std::string Directory();
  // Runs a search into a new result set; nullptr with *error on failure.
  std::shared_ptr<ResultSet> RunSearch(Handle connection, std::string_view tables, std::string_view expression,
                                       std::string_view sort, bool count_keys, std::string* error);
  // RunSearch kept open as a result set: its handle, or 0 with the thread's error set.
  Handle OpenSearch(Handle connection, std::string_view tables, std::string_view expression,
                    std::string_view sort, bool count_keys, ResultInfo* info);
  // A table (not a view) by name; nullptr with *error when there is none.
  std::shared_ptr<Table> FindTable(std::string_view name, std::string* error);
  int WriteTable(Handle connection, std::string_view table,
                 const std::function<bool(Table&, WriteSession&, std::string*)>& body);

  EngineOptions options_;
  ErrorState errors_;
  std::unique_ptr<Impl> impl_;
  std::mutex mutex_;  // guards directory_, connections_, next_connection_
  std::string directory_;
  std::map<Handle, Connection> connections_;
  Handle next_connection_ = 1;
};

}  // namespace lawsearch::engine
