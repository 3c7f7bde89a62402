// Staging of an update package: everything a load checks and prepares before it changes
// a table. For every table of the database, in the engine's order, the package directory
// may hold the ids of records to remove (<T>UpGidList.trsj) and new and changed records
// (<T>u.trsj). Staging unscrambles them into the load's run folder, reads the id list
// through the work table tempgidlist, checks every record against the table's columns
// and ids (plain decimal numbers only), and backs up the records the package replaces
// (package_journal.h).
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::update {

// One table's part of the package, ready to switch.
struct StagedTable {
  std::string name;
  std::string records;  // the unscrambled records file; empty when none
  bool whole = false;   // no id column: the backup is the whole table
  // Expressions of the records the switch replaces or removes: the listed ids and the
  // ids of the records it brings. The backup holds them and the rollback removes them.
  std::vector<std::string> replaced;
  // What the switch itself removes: the same, except where the table is keyed by its id
  // column alone, whose records the engine replaces by key as they are loaded.
  std::vector<std::string> removals;
};

// True when `path` resolves (symbolic links followed) to a place inside `root`.
bool InsideInstallation(const std::string& path, const std::string& root);

// Empties the work table (the record format of a delete first).
bool EmptyGidList(engine::Engine& engine, engine::Handle connection);

// Stages every table that `package_dir` has files for into run folder `run` of the
// installation, adding each to *staged. False + error (GBK) when a file is not a regular
// file inside the installation, fails to unscramble or to read, an id is no plain number,
// a record does not fit its table, or the backup cannot be written.
bool StagePackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                  const std::string& package_dir, const std::string& run, std::vector<StagedTable>* staged,
                  std::string* error);

}  // namespace lawsearch::update
