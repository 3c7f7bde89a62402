/*
 * Keeps what the engine's calls share: the registry as last read, the opened tables, lists of
 * names, and the per-thread expansion switch. A caller asks CurrentRegistry what a name means,
 * then OpenTable for the object behind it; ResolveTables does both for a list of names. mutex_
 * covers the cached data but is released while a table is being opened, so OpenTable looks in the
 * map again afterwards.
 */
#include "engine/law_engine_impl.h"

#include <atomic>
#include <set>

#include "engine/error_texts.h"
#include "engine/schema.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {
namespace {

// One set per thread, keyed by engine id and connection. Connection numbers start at 1 in each
// engine, so the id keeps two engines' switches apart; a pair that is absent means expansion is
// off.
std::set<std::pair<unsigned long long, Handle>>& ThreadExpansion() {
  thread_local std::set<std::pair<unsigned long long, Handle>> on;
  return on;
}

}  // namespace

unsigned long long LawEngine::Impl::NextId() {
  static std::atomic<unsigned long long> next{1};
  return next++;
}

Registry LawEngine::Impl::CurrentRegistry(const std::string& dir) {
  struct stat st {};
  // stat comes before the read: a change that lands in between leaves the older stat stored, so
  // the next call reads again. A missing file is not taken as loaded and is looked for on each
  // call.
  bool exists = ::stat(RegistryPath(dir).c_str(), &st) == 0;
  std::lock_guard lock(mutex_);
  if (!registry_loaded_ || !exists || st.st_ino != registry_stat_.st_ino || st.st_size != registry_stat_.st_size ||
      st.st_mtim.tv_sec != registry_stat_.st_mtim.tv_sec || st.st_mtim.tv_nsec != registry_stat_.st_mtim.tv_nsec) {
    registry_ = ReadRegistry(dir);
    registry_loaded_ = exists;
    registry_stat_ = st;
  }
  return registry_;
}

std::shared_ptr<Table> LawEngine::Impl::OpenTable(const std::string& dir, const std::string& name,
                                                  std::string* error) {
  std::string key = text::FoldCase(name);
  std::shared_ptr<Table> known;
  {
    std::lock_guard lock(mutex_);
    auto it = tables_.find(key);
    if (it != tables_.end()) known = it->second;
  }
  // A table removed and made again is another table: its old object would show the old
  // columns and records.
  if (known && !known->Replaced()) return known;
  auto table = Table::Open(dir, name, error);
  if (!table) return nullptr;
  table->set_compaction(compaction);
  std::lock_guard lock(mutex_);
  auto& slot = tables_[key];
  // Another thread may have opened the table meanwhile. Its object is kept and returned, so
  // callers share one; only an empty slot or the replaced object is overwritten.
  if (!slot || slot == known) slot = table;
  return slot;
}

bool LawEngine::Impl::ResolveTables(const std::string& dir, std::string_view tables,
                                    std::vector<std::shared_ptr<Table>>* out, std::string* error) {
  Registry registry = CurrentRegistry(dir);
  std::string_view rest = tables;
  // out must be empty on entry: that makes the loop run once even for an empty list, which then
  // reaches the error below. The list "A, ,B" gives A and B, and a trailing comma is ignored.
  while (!rest.empty() || out->empty()) {
    std::size_t sep = rest.find_first_of(",;");
    std::string_view name = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) {
      if (rest.empty() && out->empty()) {
        *error = "没有指定检索的表";
        return false;
      }
      continue;
    }
    const RegistryEntry* entry = registry.Find(name);
    if (!entry) {
      *error = error_texts::TableMissing(name);
      return false;
    }
    std::vector<std::string> names = entry->view() ? entry->members : std::vector<std::string>{entry->name};
    for (const std::string& n : names) {
      auto table = OpenTable(dir, n, error);
      if (!table) return false;
      out->push_back(table);
    }
  }
  return true;
}

bool LawEngine::Impl::ExpansionOn(Handle connection) const { return ThreadExpansion().count({id, connection}) > 0; }

void LawEngine::Impl::SetExpansion(Handle connection, bool on) {
  if (on) {
    ThreadExpansion().insert({id, connection});
  } else {
    ThreadExpansion().erase({id, connection});
  }
}

Handle LawEngine::Impl::AddList(std::vector<ListEntry> entries) {
  std::lock_guard lock(mutex_);
  Handle h = next_list_++;
  if (next_list_ <= 0) next_list_ = 1;
  lists_[h] = std::move(entries);
  // Lists a caller never freed are dropped, oldest first, beyond this many.
  constexpr std::size_t kMaxLists = 4096;
  while (lists_.size() > kMaxLists) lists_.erase(lists_.begin());
  return h;
}

bool LawEngine::Impl::GetList(Handle list, int index, ListEntry* entry) {
  std::lock_guard lock(mutex_);
  auto it = lists_.find(list);
  if (it == lists_.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return false;
  // A null entry only tests whether the index exists.
  if (entry) *entry = it->second[index];
  return true;
}

void LawEngine::Impl::FreeList(Handle list) {
  std::lock_guard lock(mutex_);
  lists_.erase(list);
}

}  // namespace lawsearch::engine
