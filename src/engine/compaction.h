// Compaction of a table's record file: the live records copied to a new file, which one
// commit of the index puts in use (table.h, Table::Compact).
#pragma once

#include <string>
#include <string_view>

#include "engine/table.h"

namespace lawsearch::engine {

// Compacts table `table` of the engine directory `engine_dir` when its dead share is at
// least `min_share` (and anything is dead); `hook` (may be empty) hears of the progress.
// False + error when the table is unknown or a step failed (the table then stays as it
// was).
bool CompactTable(const std::string& engine_dir, std::string_view table, const CompactionHook& hook,
                  CompactionReport* report, std::string* error, double min_share = 0, int wait_ms = 30000);

}  // namespace lawsearch::engine
