/*
 * Keeps the record that lets a half-done package load be undone. The journal names the run folder,
 * the tables in the order of their switch and how many of them were reached; the run folder holds
 * each table's backup and removal list. RollBackPackage restores the reached tables from last to
 * first, noting its progress in the journal, and FinishJournal then deletes the journal before the
 * folder. An absent journal means that there is nothing to undo, so it must exist as long as any
 * table may need restoring.
 */
#include "update/package_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "engine/files.h"
#include "update/package_format.h"

namespace lawsearch::update {

namespace {

// Marks the folders that RemoveStaleRuns may delete; package.journal and package.lock in the same
// directory don't match it.
constexpr std::string_view kRunPrefix = "package-run-";

// Removing a file changes its directory, so the directory itself has to be synced before the
// removal is sure to outlast a crash.
bool SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // RestoreTable passes such lines on as removals, where an empty string stands for every
    // record; a blank line let through would clear the table.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Puts table `table` back as the backup holds it.
bool RestoreTable(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                  const Journal& journal, const JournalTable& table, std::string* error) {
  std::vector<std::string> removals;
  if (table.whole) {
    removals.push_back("");  // every record of the table
  } else {
    std::string text;
    if (!engine::ReadWholeFile(RunFilePath(setup_dir, journal.run, table.name, RunFile::kRemovals), &text)) {
      *error = "表" + table.name + "的回滚文件无法读取";
      return false;
    }
    removals = Lines(text);
  }
  std::string backup = RunFilePath(setup_dir, journal.run, table.name, RunFile::kBackup);
  struct stat st {};
  // An empty backup is valid and means that there are no records to put back, but an absent one
  // stops the rollback before any record is removed.
  if (::stat(backup.c_str(), &st) != 0) {
    *error = "表" + table.name + "的备份文件不见了，无法回滚";
    return false;
  }
  // Nothing to remove and nothing to put back. A whole table never ends here, as its removals hold
  // one entry; with an empty backup it is simply cleared.
  if (removals.empty() && st.st_size == 0) return true;
  engine::ResultInfo info;
  if (engine.ImportAndRemove(connection, &info, table.name, st.st_size == 0 ? "" : backup, removals, nullptr) < 0) {
    *error = "表" + table.name + "无法恢复原来的记录: " + engine.EngineErrorText(256);
    return false;
  }
  return true;
}

}  // namespace

std::string PackageWorkDirectory(const std::string& setup_dir) { return setup_dir + "/lawfile/system"; }
std::string JournalPath(const std::string& setup_dir) { return PackageWorkDirectory(setup_dir) + "/package.journal"; }
std::string UpdateLockPath(const std::string& setup_dir) { return PackageWorkDirectory(setup_dir) + "/package.lock"; }

std::string RunDirectory(const std::string& setup_dir, std::string_view run) {
  return PackageWorkDirectory(setup_dir) + "/" + std::string(run);
}

std::string RunFilePath(const std::string& setup_dir, std::string_view run, std::string_view table, RunFile file) {
  std::string name(table);
  switch (file) {
    case RunFile::kGidList: name += "UpGidList.trs"; break;
    case RunFile::kRecords: name += "u.trs"; break;
    case RunFile::kBackup: name += ".backup"; break;
    case RunFile::kRemovals: name += ".removals"; break;
  }
  return RunDirectory(setup_dir, run) + "/" + name;
}

std::string JournalText(const Journal& journal) {
  std::string text = "package=" + std::to_string(journal.package) + "\nrun=" + journal.run +
                     "\nreached=" + std::to_string(journal.reached) + "\n";
  // The order matters: reached counts from the front of this list, so with tables A and B and
  // reached=1 only A has to be restored.
  for (const JournalTable& table : journal.tables) {
    text += (table.whole ? "whole=" : "table=") + table.name + "\n";
  }
  return text;
}

bool ParseJournal(std::string_view text, Journal* journal) {
  *journal = Journal{};
  // Flags are needed because 0 is a valid value for both numbers, so the value can't tell whether
  // its line was there.
  bool has_package = false, has_run = false, has_reached = false;
  for (const std::string& line : Lines(std::string(text))) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "package" || key == "reached") {
      // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and std::stoi
      // can't throw.
      if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) return false;
      (key == "package" ? has_package : has_reached) = true;
      if (key == "package") journal->package = std::stoi(value);
      else journal->reached = std::stoul(value);
    } else if (key == "run") {
      // The name becomes part of a path handed to remove_all. The prefix and the ban on slashes
      // keep that path a direct child of the work directory.
      if (!value.starts_with(kRunPrefix) || value.find('/') != std::string::npos) return false;
      journal->run = value;
      has_run = true;
    } else if (key == "table" || key == "whole") {
      if (!IsPlainTableName(value)) return false;
      journal->tables.push_back({value, key == "whole"});
    } else {
      return false;
    }
  }
  // RollBackPackage uses reached as an index bound, so a larger value would run past the end of
  // tables. Equal to the size is fine: every table was reached.
  return has_package && has_run && has_reached && journal->reached <= journal->tables.size();
}

bool WriteJournal(const std::string& setup_dir, const Journal& journal, std::string* error) {
  std::string reason;
  if (!engine::ReplaceFile(JournalPath(setup_dir), JournalText(journal), &reason, engine::FileMode{0600})) {
    *error = "更新日志无法写入磁盘(" + reason + ")";
    return false;
  }
  return true;
}

bool FinishJournal(const std::string& setup_dir, const Journal& journal, std::string* error) {
  // A journal that is already gone is no error, so finishing twice works.
  if (::unlink(JournalPath(setup_dir).c_str()) != 0 && errno != ENOENT) {
    *error = "更新日志无法删除";
    return false;
  }
  // The removal must be on disk before the run folder goes. Otherwise a crash could bring back a
  // journal whose backups no longer exist, and every rollback would fail.
  if (!SyncDirectory(PackageWorkDirectory(setup_dir))) {
    *error = "更新日志的删除无法写入磁盘";
    return false;
  }
  std::error_code ec;
  // Errors are ignored because the load is already settled; a folder left behind is picked up by
  // RemoveStaleRuns.
  std::filesystem::remove_all(RunDirectory(setup_dir, journal.run), ec);
  return true;
}

bool RollBackPackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                     std::string* error) {
  std::string path = JournalPath(setup_dir);
  if (!FileExists(path)) return true;
  std::string text;
  Journal journal;
  if (!engine::ReadWholeFile(path, &text) || !ParseJournal(text, &journal)) {
    *error = "未完成的更新日志无法读取，无法回滚";
    return false;
  }
  // Last switched first; a table the switch never reached is as it was.
  for (std::size_t i = journal.reached; i-- > 0;) {
    if (!RestoreTable(engine, connection, setup_dir, journal, journal.tables[i], error)) return false;
    // The next try starts where this one stopped.
    journal.reached = i;
    // A crash between the restore and this write leaves the old count, so the next run restores
    // the same table once more.
    if (!WriteJournal(setup_dir, journal, error)) return false;
  }
  return FinishJournal(setup_dir, journal, error);
}

void RemoveStaleRuns(const std::string& setup_dir) {
  // Stays empty when there is no journal, and then every run folder is stale. Call with the update
  // lock held, or the folder of a load that has not yet written its journal would go too.
  std::string keep;
  std::string text;
  Journal journal;
  if (FileExists(JournalPath(setup_dir))) {
    // A journal that cannot be read keeps every run folder: one of them may be its own.
    if (!engine::ReadWholeFile(JournalPath(setup_dir), &text) || !ParseJournal(text, &journal)) return;
    keep = journal.run;
  }
  std::string dir = PackageWorkDirectory(setup_dir);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // Names are collected first and removed after closedir, so the directory doesn't change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.starts_with(kRunPrefix) && name != keep) stale.push_back(name);
  }
  ::closedir(d);
  for (const std::string& name : stale) {
    std::error_code ec;
    std::filesystem::remove_all(dir + "/" + name, ec);
  }
}

}  // namespace lawsearch::update
