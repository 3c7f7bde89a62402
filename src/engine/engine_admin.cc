/*
 * Creates and removes what an engine directory holds, on disk and in the registry. The registry
 * entry decides whether a table exists, so the order of steps matters: creation writes folder,
 * schema and index first and registers last, while removal unregisters first and deletes the
 * folder last. A failure in between can leave files on disk, but not a registered table that lacks
 * them. A view is made as a registry entry alone, with no folder of its own.
 */
#include "engine/engine_admin.h"

#include <filesystem>

#include <xapian.h>

#include "engine/access_hash.h"
#include "engine/error_texts.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/registry.h"

namespace lawsearch::engine {

bool CreateEngineDirectory(const std::string& dir, std::string_view access, std::string* error) {
  if (access.empty()) {
    *error = "访问口令不能为空";
    return false;
  }
  if (!MakeDirectory(dir) || !MakeDirectory(dir + "/system")) {
    *error = "无法创建引擎目录 " + dir;
    return false;
  }
  // Stored last, so a failure to make the folders leaves no new access string behind.
  if (!StoreAccess(dir, access)) {
    *error = "无法写入引擎目录的访问口令";
    return false;
  }
  return true;
}

bool CreateTable(const std::string& engine_dir, std::string_view table, const Schema& schema,
                 std::string* error) {
  std::string name(table);
  if (!ValidTableName(name)) {
    *error = error_texts::BadTableName(name);
    return false;
  }
  if (schema.columns.empty()) {
    *error = error_texts::kSchemaWithoutColumns;
    return false;
  }
  for (const Column& column : schema.columns) {
    if (!CheckColumnName(column.name, error)) return false;
  }
  // Tables and views share one set of names, so a view of this name also refuses the table.
  if (TableExists(engine_dir, name)) {
    *error = error_texts::TableTaken(name);
    return false;
  }
  if (!IsDirectory(engine_dir)) {
    *error = error_texts::EngineDirectoryMissing(engine_dir);
    return false;
  }
  std::string dir = TableDir(engine_dir, name);
  if (!MakeDirectory(dir) || !ReplaceFile(SchemaPath(dir), FormatSchema(schema))) {
    *error = "无法创建表目录 " + dir;
    return false;
  }
  // db lives only inside this block: the index is committed and its write lock released before the
  // table is registered. DB_CREATE_OR_OPEN also accepts an index left by an attempt that failed
  // before registration.
  try {
    Xapian::WritableDatabase db(IndexPath(dir), Xapian::DB_CREATE_OR_OPEN);
    db.commit();
  } catch (const Xapian::Error& e) {
    *error = "无法创建表索引: " + e.get_msg();
    return false;
  }
  return AddRegistryEntry(engine_dir, RegistryEntry{name, {}}, error);
}

bool CreateView(const std::string& engine_dir, std::string_view view, const std::vector<std::string>& members,
                std::string* error) {
  std::string name(view);
  if (!ValidTableName(name)) {
    *error = error_texts::BadTableName(name);
    return false;
  }
  if (members.empty()) {
    *error = "视图 " + name + " 没有成员表";
    return false;
  }
  Registry registry = ReadRegistry(engine_dir);
  RegistryEntry entry{name, {}};
  for (const std::string& m : members) {
    const RegistryEntry* member = registry.Find(m);
    // A view is refused as a member, which keeps views one level deep.
    if (!member || member->view()) {
      *error = "视图的成员表不存在: " + m;
      return false;
    }
    // Keeps the name as the registry entry holds it, not as the caller passed it.
    entry.members.push_back(member->name);
  }
  return AddRegistryEntry(engine_dir, entry, error);
}

bool RemoveTable(const std::string& engine_dir, std::string_view table, std::string* error) {
  Registry registry = ReadRegistry(engine_dir);
  const RegistryEntry* entry = registry.Find(table);
  if (!entry || entry->view()) {
    *error = error_texts::TableMissing(table);
    return false;
  }
  std::string dir = TableDir(engine_dir, entry->name);
  // DatabaseLockError derives from Xapian::Error, so its handler must stay first; otherwise a
  // table being written would fall into the general handler and be removed.
  try {
    // Holding the index's write lock keeps another writer out until the table is gone
    // from the registry; after that no one opens it for writing.
    Xapian::WritableDatabase db(IndexPath(dir), Xapian::DB_OPEN);
    if (!RemoveRegistryEntry(engine_dir, entry->name, error)) return false;
  } catch (const Xapian::DatabaseLockError&) {
    *error = "表 " + entry->name + " 正在被另一个写操作更新，不能删除";
    return false;
  } catch (const Xapian::Error&) {
    // An index that cannot be opened is no reason to keep the table.
    if (!RemoveRegistryEntry(engine_dir, entry->name, error)) return false;
  }
  // The index is closed by now. The error_code overload reports failures without throwing, and a
  // folder already gone is not an error.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ec) {
    *error = "表 " + entry->name + " 已删除，但目录 " + dir + " 无法删除: " + ec.message();
    // False although the table is already unregistered: only its folder remains, as the text says.
    return false;
  }
  return true;
}

bool TableExists(const std::string& engine_dir, std::string_view table) {
  return ReadRegistry(engine_dir).Find(table) != nullptr;
}

}  // namespace lawsearch::engine
