/*
 * Answers the update tool's commands and undoes an interrupted load at start-up. AddPack and
 * AddPackUpIdLog both go through StartUpdate, which checks permission and connection, takes the
 * update lock, reads the number and then the package log; only the number after the log's highest
 * goes on to new work. AddPack loads the package, and AddPackUpIdLog appends the log record.
 * GetLocalPackList and DownLoadPack take no lock. A helper that returns false has already written
 * the refusal, so its caller just returns.
 */
#include "update/package_commands.h"

#include <ctime>
#include <string_view>

#include "catalogue/library_schema.h"
#include "catalogue/pages/page_lines.h"
#include "engine/files.h"
#include "frame/page_script.h"
#include "update/package_access.h"
#include "update/package_journal.h"
#include "update/package_loader.h"
#include "update/package_log.h"

namespace lawsearch::update {

namespace {

constexpr std::string_view kErrorKey = "<ERRORNUMSTRING>";
constexpr std::string_view kResultKey = "<RESULT>";
constexpr std::string_view kMaxIdKey = "<MaxId>";
constexpr std::string_view kPackListKey = "<PackList>";

constexpr std::string_view kNotConnected = "没有连接到TRS数据库";
constexpr std::string_view kInvalidNumber = "无效的更新包号";              // after the number
constexpr std::string_view kMissingForLoad = "号更新包，无法继续更新";      // 缺少%d...
constexpr std::string_view kMissingForLog = "号更新包，无法添加记录";       // 缺少%d...
constexpr std::string_view kAlreadyLoaded = "已经加载过的更新包";           // after the number
constexpr std::string_view kLogInsertFailed = "添加更新记录失败";           // after the number
constexpr std::string_view kNotAllowed =
    "不允许从这台计算机更新数据库：请在服务器本机或以管理员身份登录后更新，或请管理员把本机地址加入允许更新的地址";
constexpr std::string_view kBusy = "另一个更新命令正在执行，请等它完成后再试";
constexpr std::string_view kNameTooLong = "更新包文件名太长(最多255字节)，没有添加更新记录";
constexpr std::string_view kNoUpdateUrl = "没有配置更新下载地址(设置edn15updateurl)，无法转到更新下载页面";

constexpr std::string_view kForwardHead = "<html><head></head><body><script language=\"JavaScript\">location.href = \"";
constexpr std::string_view kForwardTail = "\";</script></body></html>";
constexpr std::string_view kForwardPage = "login1.asp";

// Digits shown for a number too big to be one.
constexpr std::size_t kShownDigits = 20;
// How long the server's start waits for an update command of another process.
constexpr int kRecoveryWaitMs = 60000;

void WriteLine(frame::Context& ctx, std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  ctx.Write(line);
}

// An error text as one line of the answer: without control bytes or the setup path.
void WriteError(frame::SearchExtension& ext, frame::Context& ctx, std::string_view text) {
  WriteLine(ctx, kErrorKey, ext.WithoutSetupPath(CleanPackName(text)));
}

void WriteSuccess(frame::Context& ctx) { WriteLine(ctx, kResultKey, "1"); }

std::string Missing(std::int32_t next, std::string_view tail) { return "缺少" + std::to_string(next) + std::string(tail); }

// The checks every update command makes first; false after writing the refusal.
bool MayGoOn(frame::SearchExtension& ext, frame::Context& ctx) {
  // Answers are about this moment's state: no cache keeps them.
  ctx.AddHeader("Cache-Control", "no-store");
  // Permission comes before the connection check, so a refused client learns nothing about the
  // state of the database.
  if (!MayUpdate(ext, ctx)) {
    WriteError(ext, ctx, kNotAllowed);
    return false;
  }
  if (ext.m_engine.m_hConnection == 0) {
    WriteError(ext, ctx, kNotConnected);
    return false;
  }
  return true;
}

// The update lock of the installation, taken without waiting.
std::unique_ptr<engine::FileLock> TakeUpdateLock(const std::string& setup_dir, int wait_ms) {
  // The lock file lies in the work directory, so the directories must exist before the lock is
  // opened, parent first.
  engine::MakeDirectory(setup_dir + "/lawfile");
  engine::MakeDirectory(PackageWorkDirectory(setup_dir));
  auto lock = std::make_unique<engine::FileLock>(UpdateLockPath(setup_dir), wait_ms);
  // A null result tells the caller that the lock was not obtained; callers test the pointer and
  // never see an unlocked FileLock.
  if (!lock->locked()) lock.reset();
  return lock;
}

// The number of a PackId parameter; false after writing the invalid-number line.
bool ReadNumber(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id, std::int32_t* number) {
  // Only a number that is too big is refused here. Whether the value fits the log, or is below 1,
  // is left to the command.
  PackNumber parsed = ReadPackNumber(pack_id);
  if (parsed.too_big) {
    // A number of 25 digits is shown as its first 20 and "...", which keeps the answer line short
    // whatever the client sent.
    std::string digits = parsed.digits.size() > kShownDigits ? parsed.digits.substr(0, kShownDigits) + "..." : parsed.digits;
    WriteError(ext, ctx, digits + std::string(kInvalidNumber));
    return false;
  }
  *number = parsed.value;
  return true;
}

// What AddPack and AddPackUpIdLog start from: the update lock held, the number asked
// for and the log as it stands.
struct UpdateStart {
  // Owned here so that the lock lasts as long as the command's UpdateStart, covering the check of
  // the log and the load or append that relies on it.
  std::unique_ptr<engine::FileLock> lock;
  std::int32_t number = 0;
  PackageLog log;
};

// The checks, the lock and the number; false after writing the refusal.
bool StartUpdate(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id, UpdateStart* start) {
  if (!MayGoOn(ext, ctx)) return false;
  // The lock is taken before the log is read. Otherwise another command could add a package
  // between the two, and the check against log.highest would rest on an old value. With a wait of
  // 0 a second command is told at once that the first is busy.
  start->lock = TakeUpdateLock(ext.m_strSetupPath, 0);
  if (!start->lock) {
    WriteError(ext, ctx, kBusy);
    return false;
  }
  if (!ReadNumber(ext, ctx, pack_id, &start->number)) return false;
  start->log = ReadPackageLog(ext.engine(), ext.m_engine.m_hConnection);
  return true;
}

std::tm LocalToday() {
  std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, whereas localtime returns a buffer shared by the whole
  // process.
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

void GetLocalPackList(frame::SearchExtension& ext, frame::Context& ctx) {
  ctx.AddHeader("Cache-Control", "no-store");
  if (ext.m_engine.m_hConnection == 0) {
    WriteError(ext, ctx, kNotConnected);
    return;
  }
  // Read without the update lock, so the answer is a snapshot: a command running at the same time
  // may add a package right after it.
  PackageLog log = ReadPackageLog(ext.engine(), ext.m_engine.m_hConnection);
  ctx.Write(std::string(kMaxIdKey) + "=" + std::to_string(log.highest) + "\r\n" + std::string(kPackListKey) + "=" +
            log.list + "\r\n");
}

void AddPack(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id) {
  UpdateStart start;
  if (!StartUpdate(ext, ctx, pack_id, &start)) return;
  const std::int32_t number = start.number;
  const PackageLog& log = start.log;
  engine::Engine& engine = ext.engine();
  engine::Handle connection = ext.m_engine.m_hConnection;
  // Packages go in without gaps. With 12 as the highest, only 13 passes, and 14 is answered with
  // "缺少13号更新包，无法继续更新". An empty list is refused whatever the number.
  if (log.list.empty() || number != log.highest + 1) {
    WriteError(ext, ctx, Missing(log.highest + 1, kMissingForLoad));
    return;
  }
  if (StandsInList(log.list, number) || number < 1) {
    WriteError(ext, ctx, std::to_string(number) + std::string(kAlreadyLoaded));
    return;
  }
  PackageLoad load;
  std::string error;
  if (!LoadPackage(engine, connection, ext.m_strSetupPath, number, nullptr, &load, &error)) {
    WriteError(ext, ctx, error);
    return;
  }
  WriteSuccess(ctx);
}

void AddPackUpIdLog(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id,
                    const std::string& pack_name) {
  UpdateStart start;
  if (!StartUpdate(ext, ctx, pack_id, &start)) return;
  const std::int32_t number = start.number;
  const PackageLog& log = start.log;
  engine::Engine& engine = ext.engine();
  engine::Handle connection = ext.m_engine.m_hConnection;
  // A package logged before (the answer to an earlier call was lost): done already.
  if (number >= 1 && StandsInList(log.list, number)) {
    WriteSuccess(ctx);
    return;
  }
  if (log.list.empty() || number != log.highest + 1) {
    WriteError(ext, ctx, Missing(log.highest + 1, kMissingForLog));
    return;
  }
  // Answered as a success, but no record is written for a number below 1.
  if (number < 1) {
    WriteSuccess(ctx);
    return;
  }
  std::string name = CleanPackName(pack_name);
  // The limit applies to the cleaned name, since that is the text that goes into the record.
  if (name.size() > kPackNameLimit) {
    WriteError(ext, ctx, kNameTooLong);
    return;
  }
  engine.SetRecordFormat(connection, '\n', ",");
  // A result of 0 counts as a failure just like a negative one; success is reported only for a
  // positive result.
  if (engine.AppendRecord(connection, catalogue::kPackageLogTable, PackLogRecord(number, name, LocalToday())) <= 0) {
    WriteError(ext, ctx, std::to_string(number) + std::string(kLogInsertFailed));
    return;
  }
  WriteSuccess(ctx);
}

void DownLoadPack(frame::SearchExtension& ext, frame::Context& ctx) {
  if (!ext.ReportStartupError(ctx)) {
    catalogue::ReportEngineError(ext, ctx);
    return;
  }
  std::string url = ext.ReadSetting(kUpdateUrlSetting);
  if (url.empty()) {
    ctx.Write(kNoUpdateUrl);
    return;
  }
  std::string page(kForwardHead);
  // The address lands inside a quoted script string, so it is escaped whole, after joining. The
  // page name is added with no separator, so the setting has to end with its own slash.
  page += frame::EscapeScriptString(url + std::string(kForwardPage));
  page += kForwardTail;
  ctx.Write(page);
}

bool RecoverUpdates(frame::SearchExtension& ext, std::string* error) {
  // Without a connection or a setup path no rollback can be tried; this counts as success and does
  // not stop the start.
  if (ext.m_engine.m_hConnection == 0 || ext.m_strSetupPath.empty()) return true;
  // Another process may be in the middle of a load whose journal looks just like one left by a
  // crash. Waiting for the lock, up to 60 seconds, keeps that load from being rolled back while it
  // runs.
  auto lock = TakeUpdateLock(ext.m_strSetupPath, kRecoveryWaitMs);
  if (!lock) {
    *error = "更新锁无法取得，未完成的更新无法检查";
    return false;
  }
  if (!RollBackPackage(ext.engine(), ext.m_engine.m_hConnection, ext.m_strSetupPath, error)) return false;
  // Comes after the rollback, which needs the backups in the run folder, and while the lock is
  // still held, so that no load can be creating a folder meanwhile.
  RemoveStaleRuns(ext.m_strSetupPath);
  return true;
}

}  // namespace lawsearch::update
