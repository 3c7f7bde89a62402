// A fake engine for tests: opening and connecting succeed or fail as the test sets,
// every call of those is recorded, and every other operation fails as an engine
// without tables would.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::testing {

class FakeEngine : public engine::Engine {
 public:
  // What the fake does (set before use).
  bool init_everywhere = true;              // EngineInit succeeds on any directory...
  std::set<std::string> good_directories;   // ...or, when false, only on these
  std::string access;                       // EngineConnect needs this (any when empty)
  engine::Handle handle = 7;                // what a successful EngineConnect returns
  std::string error_text = "fake engine: cannot open";  // EngineErrorText

  // What it was asked (read after use).
  std::vector<std::string> init_calls() const;
  std::vector<std::string> connect_calls() const;
  std::vector<engine::Handle> close_calls() const;

  int EngineInit(std::string_view directory) override;
  engine::Handle EngineConnect(std::string_view access) override;
  void EngineClose(engine::Handle connection) override;
  std::string EngineErrorText(int buffer_size) override;

  int ListObjects(engine::Handle, engine::Handle* list, engine::ObjectKind, std::string_view,
                  std::string_view) override;
  int GetListEntry(engine::Handle, engine::ListEntry*, int) override { return -1; }
  void FreeList(engine::Handle) override {}
  engine::Handle Search(engine::Handle, engine::ResultInfo*, std::string_view, std::string_view,
                        std::string_view) override {
    return 0;
  }
  engine::Handle SearchCounted(engine::Handle, int* count, std::string_view, std::string_view) override;
  int ReopenResult(engine::Handle, engine::ResultInfo*, std::string*) override { return -1; }
  void FreeResult(engine::Handle) override {}
  void SetExpansion(engine::Handle, bool) override {}
  int PrepareHits(engine::Handle, std::string_view) override { return -1; }
  int GetHitInfo(engine::Handle, engine::HitInfo*, int, std::string_view) override { return -1; }
  int ReadField(engine::Handle, std::string*, int, std::string_view, int) override { return -1; }
  int ReadFieldPart(engine::Handle, std::string*, int, std::string_view, std::int64_t, int) override { return -1; }
  int SetRecordFormat(engine::Handle, char, std::string_view) override { return -1; }
  int ImportFile(engine::Handle, engine::ResultInfo*, std::string_view, std::string_view) override { return -1; }
  int AppendRecord(engine::Handle, std::string_view, std::string_view) override { return -1; }
  int DeleteRecords(engine::Handle, std::string_view, std::string_view) override { return -1; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> init_calls_;
  std::vector<std::string> connect_calls_;
  std::vector<engine::Handle> close_calls_;
};

}  // namespace lawsearch::testing
