/*
 * Prepares an update package for loading, table by table, without changing a law table.
 * StagePackage goes through the database's tables in turn; for a table that has package files,
 * StageTable unscrambles them into the run folder, collects the record ids and turns them into
 * search expressions, and BackUpTable then uses those expressions to save the records about to be
 * replaced. The tables share one work table for reading id lists, so they are staged one after
 * another and it is emptied before each use. The first failure ends the staging with a message in
 * *error, and files already written to the run folder stay there.
 */
#include "update/package_staging.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

#include "catalogue/delete_by_ids.h"
#include "catalogue/id_columns.h"
#include "catalogue/library_schema.h"
#include "engine/data_file.h"
#include "engine/files.h"
#include "engine/result_guard.h"
#include "engine/table_key.h"
#include "text/ascii_case.h"
#include "text/readable.h"
#include "update/data_file_writer.h"
#include "update/package_format.h"
#include "update/package_journal.h"

namespace lawsearch::update {

namespace {

constexpr std::string_view kGidField = "Gid";
constexpr std::string_view kGidListUnreadable = "工作表tempgidlist无法读取: ";
constexpr std::string_view kOldRecordsUnreadable = "的原有记录无法读取: ";  // after 表<T>
constexpr int kErrorBuffer = 256;

std::string EngineError(engine::Engine& engine) { return engine.EngineErrorText(kErrorBuffer); }

// Accepts 1 to 20 ASCII digits, enough for the largest unsigned 64-bit number. An empty text, a
// sign or a space fails; leading zeros pass, so "007" and "7" are both accepted and remain
// different ids.
bool IsDigitRun(std::string_view text) {
  return !text.empty() && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// With a null buffer realpath allocates the result itself, so it has to be released with free. The
// result is empty when the path does not exist or cannot be resolved.
std::optional<std::string> RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string result(real);
  std::free(real);
  return result;
}

// The file's kind: 0 missing, 1 a regular file inside the installation, -1 anything else.
int PackageFile(const std::string& path, const std::string& setup_dir) {
  // lstat looks at the directory entry itself, so ENOENT here means there is no such entry. A
  // symbolic link whose target is gone passes this test and fails at stat below, which makes it an
  // error (-1) and not a missing file (0) that staging would silently pass over.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return -1;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  // A link may lead to a regular file elsewhere on the disk, so the resolved path decides, not the
  // place of the link.
  return InsideInstallation(path, setup_dir) ? 1 : -1;
}

// The tables of the database that a package may change, in the engine's order: tables
// (not views) whose names are plain, other than the package log and the work table.
bool PackageTables(engine::Engine& engine, engine::Handle connection, std::vector<std::string>* tables,
                   std::string* error) {
  engine::Handle list = 0;
  int count = engine.ListObjects(connection, &list, engine::ObjectKind::kTables, "*", "");
  if (count < 0) {
    *error = "无法列出数据库的表: " + EngineError(engine);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    engine::ListEntry entry;
    if (engine.GetListEntry(list, &entry, i) < 0) continue;
    // An entry with members is a view. The name goes into file names and messages later, so one
    // that is not plain is passed over here.
    if (!entry.members.empty() || !IsPlainTableName(entry.name)) continue;
    if (entry.name == catalogue::kPackageLogTable || entry.name == catalogue::kGidListTable) continue;
    tables->push_back(entry.name);
  }
  engine.FreeList(list);
  return true;
}

// A failed listing gives no columns and leaves no list to free. ReadRecordIds then refuses the
// first field it meets, because it finds no column for it.
std::vector<std::string> ColumnsOf(engine::Engine& engine, engine::Handle connection, const std::string& table) {
  std::vector<std::string> columns;
  engine::Handle list = 0;
  int count = engine.ListObjects(connection, &list, engine::ObjectKind::kFields, table, "");
  for (int i = 0; i < count; ++i) {
    engine::ListEntry entry;
    if (engine.GetListEntry(list, &entry, i) == 0) columns.push_back(entry.name);
  }
  if (count >= 0) engine.FreeList(list);
  return columns;
}

// Reads the ids of the unscrambled id list through the work table.
bool ReadGidList(engine::Engine& engine, engine::Handle connection, const std::string& table,
                 const std::string& file, std::vector<std::string>* ids, std::string* error) {
  // The work table is shared by the tables of the package, so the ids of the table staged before
  // must be gone before this list is imported.
  if (!EmptyGidList(engine, connection)) {
    *error = "工作表tempgidlist无法清空: " + EngineError(engine);
    return false;
  }
  engine::ResultInfo info;
  if (engine.ImportFile(connection, &info, catalogue::kGidListTable, file) < 0) {
    *error = table + "的删除列表文件无法加载: " + EngineError(engine);
    return false;
  }
  // The empty expression selects the whole work table. The guard below owns the result set and
  // releases it on each of the returns that follow.
  engine::Handle set = engine.Search(connection, &info, catalogue::kGidListTable, "", "");
  engine::ResultGuard guard(engine, set);
  if (set <= 0) {
    *error = std::string(kGidListUnreadable) + EngineError(engine);
    return false;
  }
  for (int i = 0; i < info.records; ++i) {
    std::string gid;
    if (engine.ReadField(set, &gid, i, kGidField, 1023) < 0) {
      *error = std::string(kGidListUnreadable) + EngineError(engine);
      return false;
    }
    // Only a plain run of digits ever enters an expression.
    if (!IsDigitRun(gid)) {
      *error = table + "的删除列表中有不是记录号的Gid: " + text::ReadableBytes(gid);
      return false;
    }
    ids->push_back(std::move(gid));
  }
  return true;
}

// Checks the unscrambled records file of `table` and adds the ids of its records.
bool ReadRecordIds(const std::string& table, const std::string& file, const std::vector<std::string>& columns,
                   const std::string& id_column, std::vector<std::string>* ids, std::string* error) {
  // Reads the file to its end even for a table without an id column, because the column check
  // applies there too. Ids are added in file order with duplicates kept; StageTable removes those.
  std::string text;
  if (!engine::ReadWholeFile(file, &text)) {
    *error = table + "的记录文件无法读取";
    return false;
  }
  engine::DataFileReader reader(text);
  engine::DataRecord record;
  while (reader.Next(&record)) {
    // Points into `record`, so it is valid only until the next call of Next. If the id column
    // occurs twice in a record, the last one counts.
    const std::string* id = nullptr;
    for (const engine::DataField& field : record) {
      bool known = std::any_of(columns.begin(), columns.end(),
                               [&](const std::string& c) { return text::SameName(c, field.name); });
      if (!known) {
        *error = table + "的记录文件第" + std::to_string(field.line) + "行: 表中没有列" + text::ReadableBytes(field.name);
        return false;
      }
      if (!id_column.empty() && text::SameName(field.name, id_column)) id = &field.value;
    }
    if (id_column.empty()) continue;
    // A record without an id could be neither backed up nor found again by a rollback, so it fails
    // the whole package. An empty record has no first field to take a line number from, hence the
    // reader's own line.
    if (!id || !IsDigitRun(*id)) {
      *error = table + "的记录文件第" + std::to_string(record.empty() ? reader.line() : record.front().line) +
               "行起的记录没有正确的" + id_column;
      return false;
    }
    ids->push_back(*id);
  }
  // Next returns false both at the end of the text and at damaged input; the error text tells the
  // two apart.
  if (!reader.error().empty()) {
    *error = table + "的记录文件已损坏: " + reader.error();
    return false;
  }
  return true;
}

// True when the stored key of `table` is its id column alone.
bool KeyedById(const std::string& setup_dir, const std::string& table, const std::string& id_column) {
  // A schema that cannot be read counts as "no". StageTable then has the switch remove the
  // replaced records itself and does not rely on the engine replacing them by key.
  engine::Schema schema;
  std::string unused;
  if (!engine::ReadTableSchema(setup_dir + "/lawfile", table, &schema, &unused)) return false;
  std::vector<int> key = schema.KeyColumns();
  return key.size() == 1 && text::SameName(schema.columns[key[0]].name, id_column);
}

// Writes the readable copy to `target` and leaves the package's own file as it is. `name` serves
// the error message alone.
bool Unscramble(const std::string& source, const std::string& target, std::string_view name, std::string* error) {
  std::string reason;
  if (!PermuteFile(source, target, Scramble::kUnscramble, &reason)) {
    *error = "文件" + std::string(name) + "无法解开(" + reason + ")";
    return false;
  }
  return true;
}

// Stages table `table`; *staged stays empty (no name) when the package has no files for it.
bool StageTable(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                const std::string& package_dir, const std::string& run, const std::string& table,
                StagedTable* staged, std::string* error) {
  std::string gid_name = GidListFileName(table), records_name = RecordsFileName(table);
  std::string gid_file = package_dir + "/" + gid_name, records_file = package_dir + "/" + records_name;
  // Both files are examined before either is used, so a bad records file is refused before the id
  // list touches the work table.
  int has_gids = PackageFile(gid_file, setup_dir), has_records = PackageFile(records_file, setup_dir);
  if (has_gids < 0 || has_records < 0) {
    *error = "文件" + (has_gids < 0 ? gid_name : records_name) + "不是安装目录内的普通文件";
    return false;
  }
  if (has_gids == 0 && has_records == 0) return true;
  // Two cases look alike here. No result at all means the table is unknown to the catalogue, and
  // its files are refused. A result with an empty column means a known table whose records carry
  // no id: it can gain records but cannot have a removal list.
  std::optional<catalogue::IdColumn> id = catalogue::IdColumnOf(table);
  if (!id) {
    *error = "表" + table + "不是本系统的表，无法加载它的更新文件";
    return false;
  }
  std::vector<std::string> ids, listed;
  if (has_gids > 0) {
    if (id->column.empty()) {
      *error = "表" + table + "的记录没有记录号，更新包不能删除它的记录";
      return false;
    }
    std::string work = RunFilePath(setup_dir, run, table, RunFile::kGidList);
    if (!Unscramble(gid_file, work, gid_name, error)) return false;
    if (!ReadGidList(engine, connection, table, work, &listed, error)) return false;
  }
  // The name marks the table as staged. It is set after the id list has been read, and
  // StagePackage skips a table whose name is still empty.
  staged->name = table;
  staged->whole = id->column.empty();
  if (has_records > 0) {
    staged->records = RunFilePath(setup_dir, run, table, RunFile::kRecords);
    if (!Unscramble(records_file, staged->records, records_name, error)) return false;
    if (!ReadRecordIds(table, staged->records, ColumnsOf(engine, connection, table), id->column, &ids, error)) {
      return false;
    }
  }
  if (!staged->whole) {
    // Takes its argument by value, since sorting must not disturb the caller's list and the string
    // views need an owner until the expressions are built. The order is that of text ("10" before
    // "9"), which is enough to bring duplicates together.
    auto expressions = [&](std::vector<std::string> numbers) {
      std::sort(numbers.begin(), numbers.end());
      numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
      return catalogue::IdExpressions(id->column, std::vector<std::string_view>(numbers.begin(), numbers.end()));
    };
    // Example: the list names 5 and 7 and the records file brings 7 and 9. `replaced` then covers
    // 5, 7 and 9. `removals` covers 5 and 7 for a table keyed by its id alone, and 5, 7 and 9 for
    // another table, where loading record 9 would not displace the stored one.
    ids.insert(ids.end(), listed.begin(), listed.end());
    staged->replaced = expressions(ids);
    staged->removals = KeyedById(setup_dir, table, id->column) ? expressions(listed) : staged->replaced;
  }
  return true;
}

// A record's fields with a value, by folded column name: equal for equal records whatever
// the order or case of their fields.
std::string RecordKey(const engine::DataRecord& record) {
  std::vector<std::string> fields;
  for (const engine::DataField& field : record) {
    // Empty values are left out because the backup reads every column of the table while a package
    // record may omit those without a value; both forms must give the same key.
    if (!field.value.empty()) fields.push_back(text::FoldCase(field.name) + '=' + field.value);
  }
  std::sort(fields.begin(), fields.end());
  std::string key;
  // The zero byte ends each field, so that two neighbouring fields cannot run together into the
  // text of a different record.
  for (const std::string& field : fields) key += field + '\0';
  return key;
}

// A table without ids can only gain records: the staged records it holds already (as a
// load of the same package before left them) are dropped, so that a second load adds
// nothing again.
bool DropStoredRecords(const StagedTable& table, const std::string& backup, std::string* error) {
  // The set holds the stored records alone and does not grow in the loop below, so two equal new
  // records in the package are both kept.
  std::set<std::string> stored;
  engine::DataFileReader old_records(backup);
  engine::DataRecord record;
  while (old_records.Next(&record)) stored.insert(RecordKey(record));
  std::string text;
  if (!engine::ReadWholeFile(table.records, &text)) {
    *error = table.name + "的记录文件无法读取";
    return false;
  }
  DataFileWriter fresh;
  engine::DataFileReader reader(text);
  // ReadRecordIds has already read this file to its end without an error, so a false result here
  // means the end of the text.
  while (reader.Next(&record)) {
    if (stored.count(RecordKey(record))) continue;
    fresh.BeginRecord();
    for (const engine::DataField& field : record) fresh.Field(field.name, field.value);
  }
  std::string reason;
  // The staged file is replaced under its own name, so table.records stays valid for the switch.
  // It is written even when no record is left.
  if (!engine::ReplaceFile(table.records, fresh.text(), &reason, engine::FileMode{0600})) {
    *error = table.name + "的记录文件无法写入磁盘(" + reason + ")";
    return false;
  }
  return true;
}

// Writes the records of `table` that the switch replaces (all of it for a whole table)
// and the expressions that find them again, into the run folder.
bool BackUpTable(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                 const std::string& run, const StagedTable& table, std::string* error) {
  std::vector<std::string> columns = ColumnsOf(engine, connection, table.name);
  DataFileWriter backup;
  // For a table without ids the single empty expression finds all of its records. Otherwise the
  // searches are the expressions built by StageTable, so the backup holds the same records that
  // the rollback can find again.
  std::vector<std::string> searches = table.whole ? std::vector<std::string>{""} : table.replaced;
  for (const std::string& expression : searches) {
    engine::ResultInfo info;
    engine::Handle set = engine.Search(connection, &info, table.name, expression, "");
    engine::ResultGuard guard(engine, set);
    if (set <= 0) {
      *error = "表" + table.name + std::string(kOldRecordsUnreadable) + EngineError(engine);
      return false;
    }
    for (int i = 0; i < info.records; ++i) {
      backup.BeginRecord();
      for (const std::string& column : columns) {
        std::string value;
        // Reads from offset 0 with the largest possible length, so that a long text is not cut off
        // in the backup.
        if (engine.ReadFieldPart(set, &value, i, column, 0, std::numeric_limits<int>::max()) < 0) {
          *error = "表" + table.name + std::string(kOldRecordsUnreadable) + EngineError(engine);
          return false;
        }
        backup.Field(column, value);
      }
    }
  }
  // Has to follow the loop above, because the finished backup text is what the staged records are
  // compared with.
  if (table.whole && !table.records.empty() && !DropStoredRecords(table, backup.text(), error)) return false;
  std::string removals;
  // One expression a line. For a whole table `replaced` is empty, and so is this file.
  for (const std::string& expression : table.replaced) removals += expression + "\n";
  std::string reason;
  if (!engine::ReplaceFile(RunFilePath(setup_dir, run, table.name, RunFile::kBackup), backup.text(), &reason,
                           engine::FileMode{0600}) ||
      !engine::ReplaceFile(RunFilePath(setup_dir, run, table.name, RunFile::kRemovals), removals, &reason,
                           engine::FileMode{0600})) {
    *error = "表" + table.name + "的备份无法写入磁盘(" + reason + ")";
    return false;
  }
  return true;
}

}  // namespace

// Both paths must exist, or the answer is false. The added slash keeps a neighbour with the same
// beginning out: with root /srv/law, the path /srv/law2/x does not start with "/srv/law/". The
// root itself does not count as inside.
bool InsideInstallation(const std::string& path, const std::string& root) {
  std::optional<std::string> real = RealPath(path), base = RealPath(root);
  return real && base && (real->size() > base->size() && real->starts_with(*base + "/"));
}

bool EmptyGidList(engine::Engine& engine, engine::Handle connection) {
  engine.SetRecordFormat(connection, 0, "");
  // The empty expression means all records of the work table.
  return engine.DeleteRecords(connection, catalogue::kGidListTable, "") >= 0;
}

bool StagePackage(engine::Engine& engine, engine::Handle connection, const std::string& setup_dir,
                  const std::string& package_dir, const std::string& run, std::vector<StagedTable>* staged,
                  std::string* error) {
  std::vector<std::string> tables;
  if (!PackageTables(engine, connection, &tables, error)) return false;
  for (const std::string& table : tables) {
    StagedTable one;
    if (!StageTable(engine, connection, setup_dir, package_dir, run, table, &one, error)) return false;
    if (one.name.empty()) continue;
    // A table enters *staged only once its backup is on disk, so what the list holds after a
    // failure is backed up as well.
    if (!BackUpTable(engine, connection, setup_dir, run, one, error)) return false;
    staged->push_back(std::move(one));
  }
  return true;
}

}  // namespace lawsearch::update
