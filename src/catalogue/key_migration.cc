/*
 * Re-keys tables that still carry a former key of the catalogue. The schema stored in the engine
 * directory is compared with the list of former keys, and only a match leads to the change to the
 * key that TableSchema gives now. A table that is absent, unknown to the catalogue or keyed in
 * another way counts as success with nothing reported.
 */
#include "catalogue/key_migration.h"

#include "catalogue/library_schema.h"
#include "engine/engine_admin.h"
#include "engine/table_key.h"
#include "text/ascii_case.h"
#include "text/convert.h"

namespace lawsearch::catalogue {

namespace {

// Keys the catalogue gave tables before their present one.
struct FormerKey {
  std::string_view table;
  std::vector<std::string_view> columns;
};

const std::vector<FormerKey>& FormerKeys() {
  // alf: before rows that differ only in Km (the citing group) were told apart.
  static const std::vector<FormerKey> keys = {{"alf", {"Gid", "HtmGid", "Tiao"}}};
  return keys;
}

// True when the key columns of `schema` are `columns`, in any order.
bool HasKey(const engine::Schema& schema, const std::vector<std::string_view>& columns) {
  std::vector<int> keys = schema.KeyColumns();
  // Equal counts, plus each listed column being a key column, make the two sets equal whatever
  // their order. An alf table already keyed by Gid, HtmGid, Tiao and Km has four key columns
  // against the three listed, so it fails here and is not changed again.
  if (keys.size() != columns.size()) return false;
  for (std::string_view column : columns) {
    int index = schema.Find(column);
    if (index < 0 || !schema.columns[index].key) return false;
  }
  return true;
}

}  // namespace

bool MigrateTableKey(const std::string& engine_dir, std::string_view table, std::vector<KeyMigration>* migrated,
                     std::string* error) {
  migrated->clear();
  if (!engine::TableExists(engine_dir, table)) return true;
  std::optional<engine::Schema> wanted = TableSchema(table);
  if (!wanted) return true;
  engine::Schema stored;
  if (!engine::ReadTableSchema(engine_dir, table, &stored, error)) {
    *error = "reading the schema of " + std::string(table) + " failed: " + text::GbkToUtf8(*error).text;
    return false;
  }
  bool former = false;
  for (const FormerKey& key : FormerKeys()) {
    if (text::SameName(key.table, table) && HasKey(stored, key.columns)) former = true;
  }
  if (!former) return true;
  engine::KeyChange change;
  if (!engine::ChangeTableKey(engine_dir, table, *wanted, &change, error)) {
    *error = "changing the key of " + std::string(table) + " failed: " + text::GbkToUtf8(*error).text;
    return false;
  }
  if (!change.changed) return true;
  KeyMigration done;
  done.table = std::string(table);
  done.before = engine::KeyText(change.before);
  done.after = engine::KeyText(change.after);
  done.rows = change.rows;
  done.dropped = change.dropped;
  migrated->push_back(std::move(done));
  return true;
}

bool MigrateTableKeys(const std::string& engine_dir, std::vector<KeyMigration>* migrated, std::string* error) {
  for (std::string_view table : InstallationTables()) {
    // MigrateTableKey clears its output first, so each table gets a list of its own; passing
    // migrated itself would lose the entries of the tables before it. After a failure those
    // entries stay, as their tables have already been re-keyed.
    std::vector<KeyMigration> one;
    if (!MigrateTableKey(engine_dir, table, &one, error)) return false;
    migrated->insert(migrated->end(), one.begin(), one.end());
  }
  return true;
}

std::string DescribeKeyMigration(const KeyMigration& migration) {
  std::string line = migration.table + ": key " + text::GbkToUtf8(migration.before).text + " changed to " +
                     text::GbkToUtf8(migration.after).text + ", " + std::to_string(migration.rows) + " rows kept";
  if (migration.dropped > 0) {
    line += ", " + std::to_string(migration.dropped) + " rows without a value of a key column left out";
  }
  return line;
}

}  // namespace lawsearch::catalogue
