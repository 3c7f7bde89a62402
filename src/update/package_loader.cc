/*
 * Brings one package into the engine through a fixed sequence: undo a journal left behind, clear
 * old run folders, check the package directory, prepare the table keys, stage into a fresh run
 * folder, then switch table by table. LoadPackage fills a Journal with the run name and the table
 * order and hands a copy to Switch, which raises its reached count ahead of each table. The
 * journal file on disk, not the return value, decides whether the run folder is kept. Compaction
 * runs last and cannot fail a load whose tables are switched.
 */
#include "update/package_loader.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "catalogue/key_migration.h"
#include "catalogue/library_schema.h"
#include "engine/compaction.h"
#include "engine/files.h"
#include "engine/new_engine.h"
#include "text/convert.h"
#include "update/package_format.h"
#include "update/package_journal.h"
#include "update/package_staging.h"

namespace lawsearch::update {

namespace {

constexpr int kErrorBuffer = 256;

std::string EngineError(engine::Engine& engine) { return engine.EngineErrorText(kErrorBuffer); }

// The process id keeps the names of concurrent processes apart, and the counter keeps two names
// from one process apart even when the clock has not moved between them.
std::string RunName(std::int32_t number) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  static std::atomic<unsigned> counter{0};
  return "package-run-" + std::to_string(number) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(now.tv_sec) + std::to_string(now.tv_nsec) + "-" + std::to_string(counter++);
}


// Compacts the record files of the tables a package changed, where the engine's rule
// says so.
void CompactChanged(const std::string& setup_dir, const std::vector<std::string>& tables) {
  // The share comes from default-constructed EngineOptions, not from the running engine. The
  // report and the error text are dropped because the new records are already in place by now.
  const double share = engine::EngineOptions{}.compact_dead_share;
  for (const std::string& table : tables) {
    engine::CompactionReport report;
    std::string unused;
    engine::CompactTable(setup_dir + "/lawfile", table, nullptr, &report, &unused, share);
  }
}


// Switches the staged tables in order under the journal; on a failure rolls back.
bool Switch(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir, Journal journal,
            const std::vector<StagedTable>& staged, const LoadHook& hook, PackageLoad* load, std::string* error) {
  // Goes to disk with reached = 0 before any table changes, so a failure here leaves nothing to
  // roll back.
  if (!WriteJournal(setup_dir, journal, error)) return false;
  if (hook) hook(LoadStep::kJournalWritten, "");
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const StagedTable& table = staged[i];
    // Noted before the import, because a crash during it must find this table inside [0, reached).
    // While the second of three tables switches, the journal says 2 and a rollback covers tables 0
    // and 1.
    journal.reached = i + 1;
    bool ok = WriteJournal(setup_dir, journal, error);
    int removed = 0;
    engine::ResultInfo info;
    // A negative count means the engine write failed. When the journal could not be written the
    // import is skipped, and the 0 is only a filler.
    int loaded = ok ? engine.ImportAndRemove(connection, &info, table.name, table.records, table.removals, &removed) : 0;
    if (!ok || loaded < 0) {
      if (ok) {
        *error = "表" + table.name + "无法更新: " + EngineError(engine);
        // A write that failed kept nothing: this table needs no rollback.
        journal.reached = i;
        std::string unused;
        WriteJournal(setup_dir, journal, &unused);
      }
      // RollBackPackage is given no Journal, so it works from the file on disk; that is why the
      // lowered count is written first. Its error is appended, so the first cause stays readable.
      std::string undo;
      if (!RollBackPackage(engine, connection, setup_dir, &undo)) *error += "；回滚未完成(" + undo + ")，下次更新前重试";
      return false;
    }
    load->tables.push_back(table.name);
    load->loaded += loaded;
    load->removed += removed;
    if (hook) hook(LoadStep::kTableSwitched, table.name);
  }
  if (hook) hook(LoadStep::kSwitched, "");
  return FinishJournal(setup_dir, journal, error);
}
}  // namespace

bool LoadPackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                 std::int32_t number, const LoadHook& hook, PackageLoad* load, std::string* error) {
  *load = PackageLoad{};
  const std::string prefix = std::to_string(number) + "号更新包";
  // Must come first: a new journal would take the place of the old one and lose the note of which
  // tables still need their backups.
  if (!RollBackPackage(engine, connection, setup_dir, error)) {
    *error = "上次未完成的更新无法回滚: " + *error;
    return false;
  }
  RemoveStaleRuns(setup_dir);
  std::string package_dir = PackageDirectory(setup_dir, number);
  if (!engine::IsDirectory(package_dir)) {
    *error = prefix + "的目录不存在，无法加载";
    return false;
  }
  if (!InsideInstallation(package_dir, setup_dir)) {
    *error = prefix + "的目录不在安装目录内，拒绝加载";
    return false;
  }
  std::string engine_dir = setup_dir + "/lawfile";
  std::vector<catalogue::KeyMigration> migrated;
  std::string reason;
  // The reason is converted because it arrives as UTF-8 while errors from this function are GBK.
  if (!catalogue::MigrateTableKeys(engine_dir, &migrated, &reason) ||
      !catalogue::EnsureLibraryTable(engine_dir, catalogue::kGidListTable, &reason)) {
    *error = prefix + "无法加载，数据库的表无法准备: " + text::Utf8ToGbk(reason).text;
    return false;
  }
  Journal journal;
  journal.package = number;
  journal.run = RunName(number);
  std::string run_dir = RunDirectory(setup_dir, journal.run);
  if (!engine::MakeDirectory(PackageWorkDirectory(setup_dir)) || !engine::MakeDirectory(run_dir)) {
    *error = prefix + "无法加载，工作目录无法建立";
    return false;
  }
  std::vector<StagedTable> staged;
  bool ok = StagePackage(engine, connection, setup_dir, package_dir, journal.run, &staged, error);
  // Runs whether or not staging worked, so a failed load does not leave its id list or a changed
  // record format on the caller's connection.
  EmptyGidList(engine, connection);
  engine.SetRecordFormat(connection, '\n', ",");
  if (ok && hook) hook(LoadStep::kStaged, "");
  if (ok) {
    // Same order as staged: Switch uses one index for both, and reached counts in that order.
    for (const StagedTable& table : staged) journal.tables.push_back({table.name, table.whole});
    ok = Switch(engine, connection, setup_dir, journal, staged, hook, load, error);
  }
  // The run folder stays only while an unfinished journal needs its backups.
  struct stat st {};
  std::error_code ec;
  // This also clears the folder after failed staging, when no journal was ever written.
  if (::stat(JournalPath(setup_dir).c_str(), &st) != 0) std::filesystem::remove_all(run_dir, ec);
  if (!ok) {
    *error = prefix + "加载失败: " + *error;
    return false;
  }
  CompactChanged(setup_dir, load->tables);
  return true;
}

}  // namespace lawsearch::update
