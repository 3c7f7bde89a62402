// The journal that makes a package whole: the installation holds every table of a
// package as it was before, or every table as the package has it.
//
// A load first stages its work in a run folder of its own under <setup>/lawfile/system
// (the unscrambled files, per table the expressions that match the records it replaces
// and a backup of those records). Then it writes the journal, <setup>/lawfile/system/
// package.journal, which names the run folder and the tables in switch order, and before
// switching each table it notes in the journal how far it got. Each table switches in one
// engine write. When all are switched the journal goes, then the run folder.
//
// A journal that is still there (a crash, a failed switch) is rolled back: each table it
// reached gets its records back from its backup, in one engine write that also removes
// what the package brought. The server does this at start-up before it serves, and every
// load does it before it starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::update {

// <setup>/lawfile/system: the journal, the update lock and the run folders.
std::string PackageWorkDirectory(const std::string& setup_dir);
std::string JournalPath(const std::string& setup_dir);
// The lock file that one update command at a time holds.
std::string UpdateLockPath(const std::string& setup_dir);

struct JournalTable {
  std::string name;
  bool whole = false;  // no id column: the backup is the whole table
};

struct Journal {
  std::int32_t package = 0;
  std::string run;                   // the run folder's name in the work directory
  std::vector<JournalTable> tables;  // in switch order
  std::size_t reached = 0;           // tables [0, reached) may have been switched
};

std::string JournalText(const Journal& journal);
bool ParseJournal(std::string_view text, Journal* journal);

// The files of table `table` in run folder `run`.
enum class RunFile { kGidList, kRecords, kBackup, kRemovals };
std::string RunFilePath(const std::string& setup_dir, std::string_view run, std::string_view table, RunFile file);
std::string RunDirectory(const std::string& setup_dir, std::string_view run);

// Writes the journal durably. False + error (GBK) when it cannot be written.
bool WriteJournal(const std::string& setup_dir, const Journal& journal, std::string* error);
// Removes the journal durably, then the run folder.
bool FinishJournal(const std::string& setup_dir, const Journal& journal, std::string* error);

// Rolls back an unfinished journal (see above); true also when there is none. False +
// error (GBK) when a table cannot be put back or the journal cannot be read; the journal
// then stays for the next try.
bool RollBackPackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                     std::string* error);

// Removes the run folders that no journal names (left by a crash before its journal was
// written, or after it was removed): nothing in them is ever loaded.
void RemoveStaleRuns(const std::string& setup_dir);

}  // namespace lawsearch::update
