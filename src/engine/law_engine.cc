/*
 * Connects callers to an engine directory, lists its tables and columns, and adds or removes
 * records. EngineInit has to store the directory before EngineConnect can hand out a handle, and
 * listing and writing check that handle before touching a table. Writes go through WriteTable,
 * which resolves the name to a real table and runs a callback inside that table's write session.
 * Failures become an error text in errors_ plus -1, or 0 where a handle is returned; exceptions
 * raised while listing or writing are caught and reported the same way.
 */
#include "engine/law_engine.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/access_hash.h"
#include "engine/data_file_import.h"
#include "engine/error_texts.h"
#include "engine/evaluator.h"
#include "engine/expression.h"
#include "engine/files.h"
#include "engine/law_engine_impl.h"
#include "engine/layout.h"
#include "engine/mapped_file.h"
#include "engine/record_pipe.h"
#include "text/ascii_case.h"
#include "text/gbk.h"
#include "text/readable.h"

namespace lawsearch::engine {

LawEngine::LawEngine(const EngineOptions& options) : options_(options), impl_(std::make_unique<Impl>(options)) {}
LawEngine::~LawEngine() = default;

int LawEngine::Fail(std::string_view text) {
  errors_.Set(text);
  return -1;
}

// Checks the directory before taking the lock and stores it last, so a failed call leaves the
// earlier directory in force. Trailing slashes are cut, but a lone / stays: /data/law// becomes
// /data/law.
int LawEngine::EngineInit(std::string_view directory) {
  std::string dir(directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || !IsDirectory(dir)) {
    errors_.SetConnection(error_texts::EngineDirectoryMissing(dir));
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
    // Copy the directory and let go of the lock, so that reading the file and checking the digest
    // do not hold up other calls.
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
  // A directory made before the fast digest: store the digest now. When that fails
  // (a read-only directory) the older form keeps working, only slower.
  if (AccessNeedsRewrite(hash)) StoreAccess(dir, access);
  errors_.ClearConnection();
  std::lock_guard lock(mutex_);
  // Handles start at 1, which leaves 0 free to mean failure.
  Handle h = next_connection_++;
  connections_[h] = Connection{};
  return h;
}

// Drops the connection's settings only. Lists and result sets live in impl_ under handles of their
// own and are not freed here; an unknown handle is ignored.
void LawEngine::EngineClose(Handle connection) {
  std::lock_guard lock(mutex_);
  connections_.erase(connection);
}

// One byte of the buffer is kept for the terminator, so a size of 10 yields at most 9 bytes, cut
// between characters. A size of 1 or less leaves no room for text and gives an empty string.
std::string LawEngine::EngineErrorText(int buffer_size) {
  if (buffer_size <= 1) return {};
  return std::string(text::CutToChars(errors_.Text(), static_cast<std::size_t>(buffer_size - 1)));
}

bool LawEngine::CheckConnection(Handle connection, Connection* copy) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(connection);
  if (it == connections_.end()) {
    errors_.Set(error_texts::kBadConnection);
    return false;
  }
  // The settings are copied under the lock, so the caller can go on using them after another
  // thread closes the connection. A null copy asks only whether the handle is known.
  if (copy) *copy = it->second;
  return true;
}

int LawEngine::SetRecordFormat(Handle connection, char separator, std::string_view list_separator) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(connection);
  if (it == connections_.end()) {
    errors_.Set(error_texts::kBadConnection);
    return -1;
  }
  it->second.separator = separator;
  it->second.list_separator = std::string(list_separator);
  return 0;
}

std::string LawEngine::Directory() {
  std::lock_guard lock(mutex_);
  return directory_;
}

std::shared_ptr<Table> LawEngine::FindTable(std::string_view name, std::string* error) {
  std::string dir = Directory();
  Registry registry = impl_->CurrentRegistry(dir);
  // entry points into the local registry copy, which must therefore outlive its last use below.
  const RegistryEntry* entry = registry.Find(name);
  if (!entry) {
    *error = error_texts::TableMissing(name);
    return nullptr;
  }
  if (entry->view()) {
    *error = "视图 " + entry->name + " 不能写入，请写入它的成员表";
    return nullptr;
  }
  return impl_->OpenTable(dir, entry->name, error);
}

// Registers the entries as a list only at the end, so *list stays 0 on failure. For tables, number
// is the record count; for columns it is the column type. A column name that matches nothing gives
// an empty list, while an unknown table name is an error.
int LawEngine::ListObjects(Handle connection, Handle* list, ObjectKind kind, std::string_view table,
                           std::string_view field) {
  if (list) *list = 0;
  if (!CheckConnection(connection, nullptr)) return -1;
  std::string error;
  try {
    std::string dir = Directory();
    Registry registry = impl_->CurrentRegistry(dir);
    std::vector<ListEntry> entries;
    // A table that cannot be opened or has no snapshot counts as 0 instead of failing the listing;
    // its error text is dropped with e.
    auto count_of = [&](const std::string& name) -> std::int64_t {
      std::string e;
      auto t = impl_->OpenTable(dir, name, &e);
      if (!t) return 0;
      auto snapshot = t->Current(nullptr, &e);
      return snapshot ? static_cast<std::int64_t>(snapshot->size()) : 0;
    };
    if (kind == ObjectKind::kTables) {
      for (const RegistryEntry& e : registry.entries) {
        if (table != "*" && !table.empty() && !text::SameName(table, e.name)) continue;
        ListEntry entry;
        entry.name = e.name;
        std::int64_t number = 0;
        // A view shows its members joined by commas and the sum of their records: A with 3 and B
        // with 4 give A,B and 7.
        if (e.view()) {
          for (std::size_t i = 0; i < e.members.size(); ++i) {
            entry.members += (i ? "," : "") + e.members[i];
            number += count_of(e.members[i]);
          }
        } else {
          number = count_of(e.name);
        }
        entry.number = static_cast<std::int32_t>(std::min<std::int64_t>(number, 0x7FFFFFFF));
        entries.push_back(std::move(entry));
      }
      if (table != "*" && !table.empty() && entries.empty()) return Fail(error_texts::TableMissing(table));
    } else if (kind == ObjectKind::kFields) {
      const RegistryEntry* e = registry.Find(table);
      if (!e) return Fail(error_texts::TableMissing(table));
      // A view's columns are the union over its members. Names are compared with SameName, and the
      // first member that has a column decides the type shown.
      std::vector<std::string> names = e->view() ? e->members : std::vector<std::string>{e->name};
      std::vector<std::string> seen;
      for (const std::string& n : names) {
        auto t = impl_->OpenTable(dir, n, &error);
        if (!t) return Fail(error);
        for (const Column& c : t->schema().columns) {
          if (!field.empty() && !text::SameName(field, c.name)) continue;
          bool dup = false;
          for (const std::string& s : seen) dup |= text::SameName(s, c.name);
          if (dup) continue;
          seen.push_back(c.name);
          ListEntry entry;
          entry.name = c.name;
          entry.number = static_cast<std::int32_t>(c.type);
          entries.push_back(std::move(entry));
        }
      }
    } else {
      return Fail("未知的列表种类");
    }
    int n = static_cast<int>(entries.size());
    Handle h = impl_->AddList(std::move(entries));
    if (list) *list = h;
    return n;
  } catch (...) {
    return Fail("列出表失败: " + error_texts::CurrentExceptionMessage());
  }
}

int LawEngine::GetListEntry(Handle list, ListEntry* entry, int index) {
  if (!impl_->GetList(list, index, entry)) return Fail("列表或序号无效");
  return 0;
}

void LawEngine::FreeList(Handle list) { impl_->FreeList(list); }

// Shared frame of the writing methods: it checks the handle, finds the table and runs body in the
// table's write session. A body that gives up returns false and fills *error, which becomes the
// thread's error text. A result of Table::Write that is not negative is returned unchanged.
int LawEngine::WriteTable(Handle connection, std::string_view table,
                          const std::function<bool(Table&, WriteSession&, std::string*)>& body) {
  if (!CheckConnection(connection, nullptr)) return -1;
  std::string error;
  try {
    auto t = FindTable(table, &error);
    if (!t) return Fail(error);
    int n = t->Write([&](WriteSession& session, std::string* e) { return body(*t, session, e); },
                     options_.write_wait_ms, &error);
    if (n < 0) return Fail(error);
    return n;
  } catch (...) {
    return Fail("写入表失败: " + error_texts::CurrentExceptionMessage());
  }
}

namespace {

// Adds the records of the write's base that `tree` (parsed from `expression`) matches to
// *docids; false with *error when it cannot be evaluated.
bool FindRecords(WriteSession& session, const ExprNode& tree, std::string_view expression,
                 std::vector<Xapian::docid>* docids, std::string* error) {
  // Synonyms are passed as null, so a removal is not widened by the expansion switch.
  Evaluator evaluator(session.base(), session.index(), nullptr, false);
  std::string missing;
  // Compile may report a problem through the text alone, so *error must be empty on entry.
  if (!evaluator.Compile(tree, expression, error, &missing) || !error->empty()) return false;
  // Only one table is written, so a column it lacks is an error; RunSearch tolerates that as long
  // as another table has the columns.
  if (!missing.empty()) {
    *error = error_texts::UnknownColumnInExpression(missing);
    return false;
  }
  for (Xapian::docid d : evaluator.Run()) docids->push_back(d);
  return true;
}

}  // namespace

int LawEngine::ImportFile(Handle connection, ResultInfo* info, std::string_view table, std::string_view file) {
  return ImportAndRemove(connection, info, table, file, {}, nullptr);
}

int LawEngine::ImportAndRemove(Handle connection, ResultInfo* info, std::string_view table, std::string_view file,
                               const std::vector<std::string>& removals, int* removed) {
  if (removed) *removed = 0;
  // All expressions are parsed before the write begins, so a bad one is reported without touching
  // the table.
  std::vector<std::unique_ptr<ExprNode>> trees;
  for (const std::string& expression : removals) {
    std::string parse_error;
    trees.push_back(ParseExpression(expression, &parse_error));
    if (!trees.back()) return Fail(parse_error);
  }
  std::string path(file);
  int loaded = 0, gone = 0;
  int n = WriteTable(connection, table, [&](Table& t, WriteSession& session, std::string* error) {
    // The records to remove are found among those stored before this write.
    std::vector<Xapian::docid> remove;
    for (std::size_t i = 0; i < trees.size(); ++i) {
      if (!FindRecords(session, *trees[i], removals[i], &remove, error)) return false;
    }
    // Several expressions can match the same record; sorting and dropping repeats removes it once
    // and counts it once. Matches 3, 7 and 7, 9 become 3, 7, 9, so gone is 3.
    std::sort(remove.begin(), remove.end());
    remove.erase(std::unique(remove.begin(), remove.end()), remove.end());
    for (Xapian::docid d : remove) session.Remove(d);
    gone = static_cast<int>(remove.size());
    // An empty path means there is nothing to import: the removals stand alone and loaded stays 0.
    return path.empty() || ImportDataFile(t, session, path, &loaded, error);
  });
  if (n < 0) return -1;
  if (info) {
    *info = ResultInfo{};
    info->records = loaded;
  }
  if (removed) *removed = gone;
  return loaded;
}

// Splits the record at the connection's separator and each item at its first equals sign, so B=x=y
// stores x=y in B. Empty items are skipped, columns not named stay empty, and a repeated column
// keeps its last value.
int LawEngine::AppendRecord(Handle connection, std::string_view table, std::string_view record) {
  Connection format;
  if (!CheckConnection(connection, &format)) return -1;
  int n = WriteTable(connection, table, [&](Table& t, WriteSession& session, std::string* error) {
    const Schema& schema = t.schema();
    std::vector<std::string> values(schema.columns.size());
    std::string_view rest = record;
    char sep = format.separator;
    while (!rest.empty()) {
      std::size_t end = rest.find(sep);
      std::string_view item = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
      if (item.empty()) continue;
      std::size_t eq = item.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        *error = "记录格式错误，应为 列名=值: " + text::ReadableBytes(item);
        return false;
      }
      int c = schema.Find(item.substr(0, eq));
      if (c < 0) {
        *error = error_texts::TableLacksColumn(t.name(), item.substr(0, eq));
        return false;
      }
      values[c] = std::string(item.substr(eq + 1));
    }
    return session.Add(std::move(values), error);
  });
  return n < 0 ? -1 : 1;
}


int LawEngine::DeleteRecords(Handle connection, std::string_view table, std::string_view expression) {
  std::string parse_error;
  std::unique_ptr<ExprNode> tree = ParseExpression(expression, &parse_error);
  if (!tree) return Fail(parse_error);
  return WriteTable(connection, table, [&](Table&, WriteSession& session, std::string* error) {
    // Matches are collected first and removed afterwards, so the session is not changed while the
    // evaluator reads it.
    std::vector<Xapian::docid> docids;
    if (!FindRecords(session, *tree, expression, &docids, error)) return false;
    for (Xapian::docid d : docids) session.Remove(d);
    return true;
  });
}

std::unique_ptr<Engine> NewEngine(const EngineOptions& options) { return std::make_unique<LawEngine>(options); }

}  // namespace lawsearch::engine
