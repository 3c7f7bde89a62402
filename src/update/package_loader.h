// Loading one update package into the engine tables, whole or not at all
// (package_journal.h). Every table is staged first (package_staging.h); only then are the
// tables switched, each in one engine write that removes the listed records and the
// older copies of the records it brings (so loading a package twice gives what loading it
// once gives) and adds the new ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::update {

// Where a load stands, for tests that stop it there as a crash would.
enum class LoadStep {
  kStaged,          // every table staged, nothing changed yet
  kJournalWritten,  // the journal names the tables to switch
  kTableSwitched,   // one table switched (its name is given)
  kSwitched,        // every table switched, the journal still there
};
using LoadHook = std::function<void(LoadStep step, std::string_view table)>;

struct PackageLoad {
  std::vector<std::string> tables;  // the tables switched, in order
  long loaded = 0;                  // records added
  long removed = 0;                 // records removed (listed ones and older copies)
};

// Loads package `number` from <setup>/download/PackRar/<number>/LawFile. First rolls back
// what a crashed load left. False + error (GBK, one line) when the package directory is
// missing or lies outside the installation, a file fails to unscramble or to read, an id
// is no plain number, a record does not fit its table, or a switch fails; the tables are
// then as they were before.
bool LoadPackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                 std::int32_t number, const LoadHook& hook, PackageLoad* load, std::string* error);

}  // namespace lawsearch::update
