/*
 * Answers engine calls from tables held in memory, so that code above the engine can run without
 * real files. A caller connects first, then lists objects or searches; each success stores a list
 * or a result set under a new handle, which later reads look up until it is freed. Both search
 * calls go through Find, and ReadField goes through ReadFieldPart. One mutex guards the connection
 * count, lists, results, error position and expansion switches. Tables belong to the test, which
 * must not change them while another thread may be inside a call that reads them.
 */
#include "support/fake_engine.h"

#include <algorithm>

namespace lawsearch::testing {

namespace {

// Table and column names match without regard to ASCII case, as in the engine.
bool SameName(std::string_view a, std::string_view b) {
  // The four-iterator form also compares lengths, so a prefix does not match. Only A to Z are
  // folded; bytes of Chinese names must be equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The first matching name wins. The pointer refers into the record and lasts only as long as it
// does; nullptr means no such field, which differs from an empty value.
const std::string* FieldOf(const FakeEngine::Record& record, std::string_view field) {
  for (const auto& [name, value] : record) {
    if (SameName(name, field)) return &value;
  }
  return nullptr;
}

struct SortKey {
  std::string column;
  bool descending = false;
};

// Reads signed column names separated by commas, the first being the strongest key: "-a,+b" sorts
// by a descending, then b ascending. Items without a sign or without a name are skipped, so "a,+"
// gives no keys.
std::vector<SortKey> ParseSort(std::string_view sort) {
  std::vector<SortKey> keys;
  while (!sort.empty()) {
    std::size_t comma = sort.find(',');
    std::string_view item = sort.substr(0, comma);
    sort = comma == std::string_view::npos ? std::string_view() : sort.substr(comma + 1);
    if (item.size() < 2 || (item[0] != '-' && item[0] != '+')) continue;
    keys.push_back({std::string(item.substr(1)), item[0] == '-'});
  }
  return keys;
}

}  // namespace

int FakeEngine::open_connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

std::size_t FakeEngine::open_lists() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lists_.size();
}

std::size_t FakeEngine::open_results() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_.size();
}

int FakeEngine::EngineInit(std::string_view directory) {
  return init_everywhere || good_directories.count(std::string(directory)) ? 0 : -1;
}

// An empty access setting accepts whatever is given. Successful calls share one handle value, so
// only the count tells how many connections are open; 0 means refused.
engine::Handle FakeEngine::EngineConnect(std::string_view given) {
  if (!access.empty() && given != access) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  ++connections_;
  return connection;
}

void FakeEngine::EngineClose(engine::Handle given) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A foreign handle or a surplus close changes nothing, which keeps the count from going below
  // zero.
  if (given == connection && connections_ > 0) --connections_;
}

std::string FakeEngine::EngineErrorText(int buffer_size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_texts.empty() || buffer_size <= 0) return {};
  // Texts are handed out in order and the last one repeats: with two texts, the third call gets
  // the second again. The emptiness check above keeps size() - 1 from wrapping.
  const std::string& text = error_texts[std::min(errors_read_++, error_texts.size() - 1)];
  // One byte is kept back for a terminator, so a buffer size of 4 yields at most 3 bytes.
  return text.substr(0, static_cast<std::size_t>(buffer_size - 1));
}

const FakeEngine::Table* FakeEngine::FindTable(std::string_view name) const {
  for (const Table& t : tables) {
    if (SameName(t.name, name)) return &t;
  }
  return nullptr;
}

// Takes no lock itself: callers already hold mutex_, and locking it twice on one thread is not
// allowed.
bool FakeEngine::Connected(engine::Handle given) const { return given == connection && connections_ > 0; }

// The handle is zeroed first, so a failed call leaves 0 behind. A success stores a list even when
// the count is 0, and that list stays open until FreeList.
int FakeEngine::ListObjects(engine::Handle given, engine::Handle* list, engine::ObjectKind kind,
                            std::string_view table, std::string_view field) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (list) *list = 0;
  if (!Connected(given)) return -1;
  std::vector<engine::ListEntry> entries;
  if (kind == engine::ObjectKind::kTables) {
    if (table_list_fails) return -1;
    for (const Table& t : tables) {
      if (table == "*" || table.empty() || SameName(table, t.name)) entries.push_back({t.name, t.number, t.members});
    }
    // A table asked for by name must exist, whereas "*" or an empty name over no tables succeeds
    // with an empty list.
    if (table != "*" && !table.empty() && entries.empty()) return -1;
  } else {
    const Table* t = FindTable(table);
    if (!t) return -1;
    for (const std::string& f : t->fields) {
      if (field.empty() || SameName(field, f)) entries.push_back({f, 0, ""});
    }
  }
  engine::Handle handle = next_handle_++;
  // Counted before the move below, after which entries can no longer be relied on.
  int count = static_cast<int>(entries.size());
  lists_[handle] = std::move(entries);
  if (list) *list = handle;
  return count;
}

int FakeEngine::GetListEntry(engine::Handle list, engine::ListEntry* entry, int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = lists_.find(list);
  if (it == lists_.end() || index < 0 || index >= static_cast<int>(it->second.size())) return -1;
  if (entry) *entry = it->second[static_cast<std::size_t>(index)];
  return 0;
}

void FakeEngine::FreeList(engine::Handle list) {
  std::lock_guard<std::mutex> lock(mutex_);
  lists_.erase(list);
}

// Only an empty expression is accepted; others return 0 like an unknown table or a closed
// connection, and then *records is left untouched. The result set holds its own copy of the
// records, so later changes to the table do not reach it.
engine::Handle FakeEngine::Find(engine::Handle given, std::string_view table_name, std::string_view expression,
                                std::string_view sort, int* records) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Table* table = FindTable(table_name);
  if (!Connected(given) || !table || !expression.empty()) return 0;
  ResultSet set{table->records, std::string(expression), table->name};
  std::vector<SortKey> keys = ParseSort(sort);
  // Stable, so records with equal keys, or a search without keys, keep the table's order.
  std::stable_sort(set.records.begin(), set.records.end(), [&](const Record& a, const Record& b) {
    for (const SortKey& key : keys) {
      const std::string* x = FieldOf(a, key.column);
      const std::string* y = FieldOf(b, key.column);
      std::string_view va = x ? std::string_view(*x) : std::string_view();
      std::string_view vb = y ? std::string_view(*y) : std::string_view();
      // Values compare as bytes, not numbers: "10" comes before "9". A missing field counts as
      // empty and so comes first when ascending.
      if (va != vb) return key.descending ? va > vb : va < vb;
    }
    return false;
  });
  *records = static_cast<int>(set.records.size());
  engine::Handle handle = next_handle_++;
  results_[handle] = std::move(set);
  return handle;
}

engine::Handle FakeEngine::Search(engine::Handle given, engine::ResultInfo* info, std::string_view table,
                                  std::string_view expression, std::string_view sort) {
  int records = 0;
  // Find locks mutex_ itself, so it must not be held here.
  engine::Handle handle = Find(given, table, expression, sort, &records);
  if (info) *info = engine::ResultInfo{0, 0, handle ? records : 0, 0};
  return handle;
}

engine::Handle FakeEngine::SearchCounted(engine::Handle given, int* count, std::string_view table,
                                         std::string_view expression) {
  int records = 0;
  engine::Handle handle = Find(given, table, expression, "", &records);
  if (count) *count = handle ? records : 0;
  return handle;
}

// Creates no new handle: the caller goes on using select_id, and one FreeResult still ends it.
int FakeEngine::ReopenResult(engine::Handle select_id, engine::ResultInfo* info, std::string* expression) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = results_.find(select_id);
  if (it == results_.end()) return -1;
  if (info) *info = engine::ResultInfo{0, 0, static_cast<std::int32_t>(it->second.records.size()), 0};
  if (expression) *expression = it->second.expression;
  return 0;
}

int FakeEngine::ResultTables(engine::Handle select_id, std::vector<std::string>* tables) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = results_.find(select_id);
  if (it == results_.end()) return -1;
  if (tables) *tables = {it->second.table};
  return 0;
}

void FakeEngine::FreeResult(engine::Handle result) {
  std::lock_guard<std::mutex> lock(mutex_);
  results_.erase(result);
}

void FakeEngine::SetExpansion(engine::Handle connection, bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (on) {
    // Keyed by thread as well as connection, since connections share one handle value; a switch
    // set on one thread is not seen on another.
    expansion_.insert({std::this_thread::get_id(), connection});
  } else {
    expansion_.erase({std::this_thread::get_id(), connection});
  }
}

bool FakeEngine::ExpansionOn(engine::Handle connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  return expansion_.count({std::this_thread::get_id(), connection}) > 0;
}

int FakeEngine::PrepareHits(engine::Handle result, std::string_view) {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_.count(result) ? 0 : -1;
}

// Reports zero hits for every valid record, whether or not PrepareHits ran; a bad handle or record
// number gives -1.
int FakeEngine::GetHitInfo(engine::Handle result, engine::HitInfo* info, int record, std::string_view) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = results_.find(result);
  if (it == results_.end() || record < 0 || record >= static_cast<int>(it->second.records.size())) return -1;
  if (info) info->hits = 0;
  return 0;
}

int FakeEngine::ReadField(engine::Handle result, std::string* out, int record, std::string_view field,
                          int max_bytes) {
  return ReadFieldPart(result, out, record, field, 0, max_bytes);
}

// Offset and limit count bytes, so a part may end inside a UTF-8 character. For a 5-byte value,
// offset 3 with limit 10 returns 2, and offset 5 returns 0 with empty output. A missing field,
// negative argument or unknown record returns -1, also with empty output.
int FakeEngine::ReadFieldPart(engine::Handle result, std::string* out, int record, std::string_view field,
                              std::int64_t offset, int max_bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out) out->clear();
  auto it = results_.find(result);
  if (it == results_.end() || record < 0 || record >= static_cast<int>(it->second.records.size())) return -1;
  const std::string* value = FieldOf(it->second.records[static_cast<std::size_t>(record)], field);
  if (!value || offset < 0 || max_bytes < 0) return -1;
  if (static_cast<std::uint64_t>(offset) >= value->size()) return 0;
  std::string part = value->substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(max_bytes));
  if (out) *out = part;
  return static_cast<int>(part.size());
}

}  // namespace lawsearch::testing
