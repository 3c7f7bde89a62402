#include "engine/law_engine.h"

#include "engine/access_hash.h"
#include "engine/files.h"
#include "engine/gbk.h"
#include "engine/layout.h"

namespace lawsearch::engine {

struct LawEngine::Impl {};

LawEngine::LawEngine(const EngineOptions& options) : options_(options), impl_(std::make_unique<Impl>()) {}
LawEngine::~LawEngine() = default;

int LawEngine::Fail(std::string_view text) {
  errors_.Set(text);
  return -1;
}

int LawEngine::EngineInit(std::string_view directory) {
  std::string dir(directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || !IsDirectory(dir)) {
    errors_.SetConnection("引擎目录不存在: " + dir);
    return -1;
  }
  std::string hash;
  if (!ReadWholeFile(AccessHashPath(dir), &hash)) {
    errors_.SetConnection("引擎目录 " + dir + " 没有访问口令，不是有效的引擎目录");
    return -1;
  }
  std::lock_guard lock(mutex_);
  directory_ = dir;
  return 0;
}

Handle LawEngine::EngineConnect(std::string_view access) {
  std::string dir;
  {
    std::lock_guard lock(mutex_);
    dir = directory_;
  }
  if (dir.empty()) {
    errors_.SetConnection("引擎尚未初始化，无法连接");
    return 0;
  }
  std::string hash;
  if (!ReadWholeFile(AccessHashPath(dir), &hash)) {
    errors_.SetConnection("无法读取引擎目录的访问口令");
    return 0;
  }
  while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
  if (access.empty()) {
    errors_.SetConnection("连接引擎失败：没有提供访问口令");
    return 0;
  }
  if (!VerifyAccess(access, hash)) {
    errors_.SetConnection("连接引擎失败：访问口令错误");
    return 0;
  }
  errors_.ClearConnection();
  std::lock_guard lock(mutex_);
  Handle h = next_connection_++;
  connections_[h] = Connection{};
  return h;
}

void LawEngine::EngineClose(Handle connection) {
  std::lock_guard lock(mutex_);
  connections_.erase(connection);
}

std::string LawEngine::EngineErrorText(int buffer_size) {
  if (buffer_size <= 1) return {};
  return std::string(CutToChars(errors_.Text(), static_cast<std::size_t>(buffer_size - 1)));
}

bool LawEngine::CheckConnection(Handle connection, Connection* copy) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(connection);
  if (it == connections_.end()) {
    errors_.Set("无效的引擎连接");
    return false;
  }
  if (copy) *copy = it->second;
  return true;
}

int LawEngine::SetRecordFormat(Handle connection, char separator, std::string_view list_separator) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(connection);
  if (it == connections_.end()) {
    errors_.Set("无效的引擎连接");
    return -1;
  }
  it->second.separator = separator;
  it->second.list_separator = std::string(list_separator);
  return 0;
}

namespace {
constexpr const char* kNotReady = "此引擎操作尚未实现";
}

int LawEngine::ListObjects(Handle, Handle*, ObjectKind, std::string_view, std::string_view) { return Fail(kNotReady); }
int LawEngine::GetListEntry(Handle, ListEntry*, int) { return Fail(kNotReady); }
void LawEngine::FreeList(Handle) {}
Handle LawEngine::Search(Handle, ResultInfo*, std::string_view, std::string_view, std::string_view) {
  Fail(kNotReady);
  return 0;
}
Handle LawEngine::SearchCounted(Handle, int*, std::string_view, std::string_view) {
  Fail(kNotReady);
  return 0;
}
int LawEngine::ReopenResult(Handle, ResultInfo*, std::string*) { return Fail(kNotReady); }
void LawEngine::FreeResult(Handle) {}
void LawEngine::SetExpansion(Handle, bool) {}
int LawEngine::PrepareHits(Handle, std::string_view) { return Fail(kNotReady); }
int LawEngine::GetHitInfo(Handle, HitInfo*, int, std::string_view) { return Fail(kNotReady); }
int LawEngine::ReadField(Handle, std::string*, int, std::string_view, int) { return Fail(kNotReady); }
int LawEngine::ReadFieldPart(Handle, std::string*, int, std::string_view, std::int64_t, int) { return Fail(kNotReady); }
int LawEngine::ImportFile(Handle, ResultInfo*, std::string_view, std::string_view) { return Fail(kNotReady); }
int LawEngine::AppendRecord(Handle, std::string_view, std::string_view) { return Fail(kNotReady); }
int LawEngine::DeleteRecords(Handle, std::string_view, std::string_view) { return Fail(kNotReady); }

std::unique_ptr<Engine> NewEngine(const EngineOptions& options) { return std::make_unique<LawEngine>(options); }

}  // namespace lawsearch::engine
