/*
 * Holds open result sets in a list by last use, with a map from id to list node, and counts the
 * memory of the sets and of the snapshots they share. Add stores a set, pins its snapshots and
 * then enforces the limits; Get checks the idle time itself, as Expire runs only from Add. Every
 * removal goes through Retire, which keeps the list, the maps, the byte count and the remembered
 * ids in step.
 */
#include "engine/result_cache.h"

#include <sodium.h>
#include <time.h>

#include <algorithm>
#include <iterator>

#include "engine/schema.h"

namespace lawsearch::engine {
namespace {

// The monotonic clock keeps idle times right when the wall clock is changed.
std::int64_t NowSeconds() {
  struct timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec;
}

}  // namespace

bool ResultSet::Field(int index, std::string_view column, std::string_view* value) const {
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return false;
  const Ref& ref = records[index];
  const TableSnapshot& snapshot = *members[ref.member];
  int c = snapshot.schema.Find(column);
  if (c < 0) return false;
  RecordView record = snapshot.Record(ref.docid);
  if (!record.valid()) return false;
  *value = record.Field(c);
  return true;
}

ResultCache::ResultCache(const EngineOptions& options)
    : options_(options), retired_(static_cast<std::size_t>(std::max(1, options.remembered_ids))) {}

Handle ResultCache::NewId() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  for (;;) {
    Handle id = static_cast<Handle>(randombytes_uniform(0x7FFFFFFF)) + 1;  // 1 .. 2^31-1
    if (!sets_.count(id) && !retired_.Contains(id)) return id;
  }
}

// Takes id by value, since callers may pass the id held in the very node that is erased here.
void ResultCache::Retire(Handle id) {
  auto it = sets_.find(id);
  if (it == sets_.end()) return;
  Lru::iterator entry = it->second;
  bytes_ -= entry->bytes;
  for (const auto& member : entry->set->members) {
    auto pin = pins_.find(member.get());
    // A snapshot's bytes come off only with its last holder; erase returns 0 when the set lists
    // the same snapshot twice.
    if (pin == pins_.end() || !pin->second.sets.erase(id) || !pin->second.sets.empty()) continue;
    bytes_ -= pin->second.bytes;
    auto table = pinned_by_table_.find(member->name);
    if (table != pinned_by_table_.end()) {
      table->second.erase(PinKey{member->revision, member.get()});
      if (table->second.empty()) pinned_by_table_.erase(table);
    }
    pins_.erase(pin);
  }
  // The node goes after the loop, because it may own the last reference to the set whose members
  // the loop reads.
  lru_.erase(entry);
  sets_.erase(it);
  retired_.Add(id);
}

void ResultCache::PinSnapshots(Handle id, const ResultSet& set) {
  std::size_t cap = static_cast<std::size_t>(std::max(1, options_.max_pinned_revisions));
  for (const auto& member : set.members) {
    Pin& pin = pins_[member.get()];
    // The first set to pin a snapshot adds its bytes; later holders only join the list.
    if (!pin.sets.insert(id).second || pin.sets.size() > 1) continue;
    pin.bytes = member->Bytes();
    bytes_ += pin.bytes;
    // This reference stays valid while sets are retired below, as the new set's own pin keeps the
    // table's entry from becoming empty.
    std::set<PinKey>& kept = pinned_by_table_[member->name];
    kept.insert(PinKey{member->revision, member.get()});
    // Beyond the cap, the oldest revision goes with the sets that keep it (not this one).
    while (kept.size() > cap) {
      auto oldest = kept.begin();
      if (oldest->second == member.get()) {
        if (kept.size() == 1) break;
        ++oldest;
      }
      // A copy, because Retire erases from this very set and may erase its pin.
      std::vector<Handle> holders(pins_[oldest->second].sets.begin(), pins_[oldest->second].sets.end());
      std::size_t before = kept.size();
      for (Handle h : holders) {
        if (h != id) Retire(h);
      }
      if (kept.size() == before) break;  // kept by the new set alone
    }
  }
}

void ResultCache::Expire(std::int64_t now, Handle keep) {
  auto first_other = [&] {
    auto it = lru_.begin();
    if (it != lru_.end() && it->id == keep) ++it;
    return it;
  };
  // Idle sets first: those at the front that have not been used for too long.
  for (auto it = first_other(); it != lru_.end() && now - it->last_used > options_.result_idle_seconds;
       it = first_other()) {
    Retire(it->id);
  }
  // Then the set unused longest while over a limit.
  std::size_t max_bytes = static_cast<std::size_t>(options_.max_result_mb) << 20;
  // A lone set stays even when it is over the memory limit, so keep survives and first_other finds
  // a set to drop.
  while (sets_.size() > 1 && (sets_.size() > static_cast<std::size_t>(options_.max_result_sets) || bytes_ > max_bytes)) {
    Retire(first_other()->id);
  }
}

Handle ResultCache::Add(std::shared_ptr<const ResultSet> set) {
  std::lock_guard lock(mutex_);
  std::int64_t now = NowSeconds();
  Handle id = NewId();
  std::size_t bytes = set->Bytes();
  // Bound before set is moved away; the list node then owns the object.
  const ResultSet& stored = *set;
  lru_.push_back(Entry{id, std::move(set), now, bytes});
  sets_[id] = std::prev(lru_.end());
  bytes_ += bytes;
  PinSnapshots(id, stored);
  Expire(now, id);
  return id;
}

std::shared_ptr<const ResultSet> ResultCache::Get(Handle id) {
  std::lock_guard lock(mutex_);
  auto it = sets_.find(id);
  if (it == sets_.end()) return nullptr;
  std::int64_t now = NowSeconds();
  Lru::iterator entry = it->second;
  if (now - entry->last_used > options_.result_idle_seconds) {
    Retire(id);
    return nullptr;
  }
  entry->last_used = now;
  // Splicing moves the node itself, so the iterator in sets_ stays valid.
  lru_.splice(lru_.end(), lru_, entry);
  return entry->set;
}

void ResultCache::Remove(Handle id) {
  std::lock_guard lock(mutex_);
  Retire(id);
}

std::size_t ResultCache::size() {
  std::lock_guard lock(mutex_);
  return sets_.size();
}

std::size_t ResultCache::bytes() {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ResultCache::pinned_revisions(const std::string& table) {
  std::lock_guard lock(mutex_);
  auto it = pinned_by_table_.find(table);
  return it == pinned_by_table_.end() ? 0 : it->second.size();
}

}  // namespace lawsearch::engine
