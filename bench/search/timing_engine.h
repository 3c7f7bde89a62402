// An engine that passes every call to another and adds up the time spent inside it, so
// that the engine's share of a page can be measured in the process that builds the page.
// For one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::bench {

// Time and calls inside the engine since the last Reset.
struct EngineTime {
  double search_ms = 0;  // Search, SearchCounted, ReopenResult
  double read_ms = 0;    // every other call: field and hit reads, releases, lists
  long searches = 0;
  long reads = 0;
  double total_ms() const { return search_ms + read_ms; }
};

class TimingEngine : public engine::Engine {
 public:
  explicit TimingEngine(std::unique_ptr<engine::Engine> inner) : inner_(std::move(inner)) {}

  const EngineTime& time() const { return time_; }
  void Reset() { time_ = {}; }

  int EngineInit(std::string_view directory) override;
  engine::Handle EngineConnect(std::string_view access) override;
  void EngineClose(engine::Handle connection) override;
  std::string EngineErrorText(int buffer_size) override;
  int ListObjects(engine::Handle connection, engine::Handle* list, engine::ObjectKind kind, std::string_view table,
                  std::string_view field) override;
  int GetListEntry(engine::Handle list, engine::ListEntry* entry, int index) override;
  void FreeList(engine::Handle list) override;
  engine::Handle Search(engine::Handle connection, engine::ResultInfo* info, std::string_view tables,
                        std::string_view expression, std::string_view sort) override;
  engine::Handle SearchCounted(engine::Handle connection, int* count, std::string_view tables,
                               std::string_view expression) override;
  int ReopenResult(engine::Handle select_id, engine::ResultInfo* info, std::string* expression) override;
  int ResultTables(engine::Handle select_id, std::vector<std::string>* tables) override;
  void FreeResult(engine::Handle result) override;
  void SetExpansion(engine::Handle connection, bool on) override;
  bool ExpansionOn(engine::Handle connection) override;
  int PrepareHits(engine::Handle result, std::string_view field) override;
  int GetHitInfo(engine::Handle result, engine::HitInfo* info, int record, std::string_view field) override;
  int ReadField(engine::Handle result, std::string* out, int record, std::string_view field,
                int max_bytes) override;
  int ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                    std::int64_t offset, int max_bytes) override;
  int SetRecordFormat(engine::Handle connection, char separator, std::string_view list_separator) override;
  int ImportFile(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                 std::string_view file) override;
  int ImportAndRemove(engine::Handle connection, engine::ResultInfo* info, std::string_view table,
                      std::string_view file, const std::vector<std::string>& removals, int* removed) override;
  int AppendRecord(engine::Handle connection, std::string_view table, std::string_view record) override;
  int DeleteRecords(engine::Handle connection, std::string_view table, std::string_view expression) override;

 private:
  // Runs `call` on the inner engine, adding its time to searches or reads.
  template <typename Call>
  auto Timed(bool search, Call call);

  std::unique_ptr<engine::Engine> inner_;
  EngineTime time_;
};

// Milliseconds of the monotonic clock (<chrono> does not compile with the GBK execution
// character set).
double NowMs();

}  // namespace lawsearch::bench
