/*
 * Moves a table's records to a new set of key columns. The stored schema is read and copied, the
 * key flags in the copy are reset from the requested ones, and a separate Table built on that copy
 * removes and re-adds each record inside a single write session. The schema file is replaced only
 * after that write has succeeded.
 */
#include "engine/table_key.h"

#include "engine/error_texts.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/registry.h"
#include "engine/table.h"

namespace lawsearch::engine {

namespace {
// How long the re-keying write waits for another writer of the table.
constexpr int kWriteWaitMs = 60000;
}  // namespace

std::string KeyText(const Schema& schema) {
  std::string text = "(";
  for (int k : schema.KeyColumns()) {
    if (text.size() > 1) text += ", ";
    text += schema.columns[k].name;
  }
  return text + ")";
}

bool ReadTableSchema(const std::string& engine_dir, std::string_view table, Schema* schema, std::string* error) {
  Registry registry = ReadRegistry(engine_dir);
  const RegistryEntry* entry = registry.Find(table);
  // A view is reported with the same error as an unregistered name, since it has no records of its
  // own to key.
  if (!entry || entry->view()) {
    *error = error_texts::TableMissing(table);
    return false;
  }
  std::string text;
  *schema = Schema{};
  if (!ReadWholeFile(SchemaPath(TableDir(engine_dir, entry->name)), &text) || !ParseSchema(text, schema, error)) {
    *error = "表 " + entry->name + " 的表结构无法读取";
    return false;
  }
  return true;
}

bool ChangeTableKey(const std::string& engine_dir, std::string_view table, const Schema& keys, KeyChange* change,
                    std::string* error) {
  *change = KeyChange{};
  if (!ReadTableSchema(engine_dir, table, &change->before, error)) return false;
  Schema& after = change->after;
  after = change->before;
  // All flags are cleared first, so the new key is exactly the marked columns: going from (A, B)
  // to (B, C) leaves A unkeyed.
  for (Column& column : after.columns) column.key = false;
  for (const Column& key : keys.columns) {
    if (!key.key) continue;
    int index = after.Find(key.name);
    if (index < 0) {
      *error = error_texts::TableLacksColumn(table, key.name);
      return false;
    }
    after.columns[index].key = true;
  }
  if (after.KeyColumns() == change->before.KeyColumns()) return true;

  std::string name = ReadRegistry(engine_dir).Find(table)->name;
  // A table object of its own, with the new key: its writes index the records under it.
  Table rekeyed(engine_dir, name, after);
  long rows = 0, dropped = 0;
  int written = rekeyed.Write(
      [&](WriteSession& session, std::string* write_error) {
        const TableSnapshot& base = session.base();
        // The base snapshot stays fixed while the session changes the table, so removing during
        // the loop is fine. Its insertion order decides which record survives a shared key.
        for (Xapian::docid docid : base.docids) {
          RecordView record = base.Record(docid);
          std::vector<std::string> values;
          values.reserve(after.columns.size());
          for (std::size_t c = 0; c < after.columns.size(); ++c) values.emplace_back(record.Field(c));
          // Removal comes before the preparation, so a record that fails it leaves the table as
          // well as being counted in dropped.
          session.Remove(docid);
          PreparedRecord prepared;
          std::string why;
          if (!PrepareRecord(after, std::move(values), &prepared, &why)) {
            ++dropped;
            continue;
          }
          // Returning false here makes Write discard every removal and addition so far.
          if (!session.AddPrepared(std::move(prepared), write_error)) return false;
          ++rows;
        }
        return true;
      },
      kWriteWaitMs, error);
  if (written < 0) return false;
  // Records that shared a new key: the later ones replaced the earlier ones.
  Xapian::Database* db = nullptr;
  std::string read_error;
  // The loop counts additions, not survivors: records keyed A, A and B give 3 there, while the
  // snapshot holds 2.
  if (auto snapshot = rekeyed.Current(&db, &read_error)) rows = static_cast<long>(snapshot->size());
  if (!ReplaceFile(SchemaPath(TableDir(engine_dir, name)), FormatSchema(after), error)) return false;
  change->changed = true;
  change->rows = rows;
  change->dropped = dropped;
  return true;
}

}  // namespace lawsearch::engine
