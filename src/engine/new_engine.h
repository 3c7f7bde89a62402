// The engine of this system: tables in Xapian databases under an engine directory.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/engine.h"

namespace lawsearch::engine {

struct EngineOptions {
  int max_result_sets = 10000;      // open result sets kept at most
  int max_result_mb = 256;          // memory of open result sets, in MiB
  int result_idle_seconds = 1800;   // a result set unused this long is released
  int write_wait_ms = 30000;        // a write waits this long for another writer, then fails
  int max_pinned_revisions = 8;     // revisions of one table that open result sets keep at most
  int remembered_ids = 1 << 20;     // select ids given out before, never given out again
  // A write compacts a table's record file once this share of it is dead, in a file
  // of at least compact_min_bytes.
  double compact_dead_share = 0.3;
  std::uint64_t compact_min_bytes = 8u << 20;
};

std::unique_ptr<Engine> NewEngine(const EngineOptions& options = {});

}  // namespace lawsearch::engine
