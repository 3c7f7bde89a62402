// The engine's shared state: open tables, the registry as last read, lists, result
// sets, synonyms and the per-thread expansion switch.
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/law_engine.h"
#include "engine/registry.h"
#include "engine/result_cache.h"
#include "engine/synonyms.h"
#include "engine/table.h"

namespace lawsearch::engine {

struct LawEngine::Impl {
  explicit Impl(const EngineOptions& options)
      : results(options), compaction{options.compact_dead_share, options.compact_min_bytes} {}

  // The registry, re-read when its file changed.
  Registry CurrentRegistry(const std::string& dir);
  // The table named `name` (opened once and kept while its folder is the same).
  std::shared_ptr<Table> OpenTable(const std::string& dir, const std::string& name, std::string* error);
  // The tables that `tables` names: one table, a view's members, or a list separated
  // by ',' or ';'.
  bool ResolveTables(const std::string& dir, std::string_view tables, std::vector<std::shared_ptr<Table>>* out,
                     std::string* error);

  bool ExpansionOn(Handle connection) const;
  void SetExpansion(Handle connection, bool on);

  Handle AddList(std::vector<ListEntry> entries);
  bool GetList(Handle list, int index, ListEntry* entry);
  void FreeList(Handle list);

  ResultCache results;
  CompactionPolicy compaction;
  Synonyms synonyms;
  unsigned long long id = NextId();

 private:
  static unsigned long long NextId();

  std::mutex mutex_;  // guards everything below
  Registry registry_;
  bool registry_loaded_ = false;
  struct stat registry_stat_ {};
  std::map<std::string, std::shared_ptr<Table>> tables_;  // by folded name
  std::map<Handle, std::vector<ListEntry>> lists_;
  Handle next_list_ = 1;
};

}  // namespace lawsearch::engine
