// The engine of this system: tables in Xapian databases under an engine directory.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace lawsearch::engine {

struct EngineOptions {
  int max_result_sets = 10000;      // open result sets kept at most
  int max_result_mb = 256;          // memory of open result sets, in MiB
  int result_idle_seconds = 1800;   // a result set unused this long is released
  int write_wait_ms = 30000;        // a write waits this long for another writer, then fails
};

std::unique_ptr<Engine> NewEngine(const EngineOptions& options = {});

}  // namespace lawsearch::engine
