#include "engine/result_cache.h"

#include <sodium.h>
#include <time.h>

#include "engine/schema.h"

namespace lawsearch::engine {
namespace {

std::int64_t NowSeconds() {
  struct timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec;
}

// Ids given out are remembered this long after they go, so that they are not reused.
constexpr std::size_t kRetiredIds = 1 << 20;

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

Handle ResultCache::NewId() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  for (;;) {
    Handle id = static_cast<Handle>(randombytes_uniform(0x7FFFFFFF)) + 1;  // 1 .. 2^31-1
    if (!sets_.count(id) && !retired_.count(id)) return id;
  }
}

void ResultCache::Retire(Handle id) {
  auto it = sets_.find(id);
  if (it == sets_.end()) return;
  bytes_ -= it->second.bytes;
  sets_.erase(it);
  retired_.insert(id);
  retired_order_.push_back(id);
  while (retired_order_.size() > kRetiredIds) {
    retired_.erase(retired_order_.front());
    retired_order_.pop_front();
  }
}

void ResultCache::Expire(std::int64_t now, Handle keep) {
  if (now != last_idle_scan_) {
    last_idle_scan_ = now;
    std::vector<Handle> idle;
    for (const auto& [id, entry] : sets_) {
      if (now - entry.last_used > options_.result_idle_seconds && id != keep) idle.push_back(id);
    }
    for (Handle id : idle) Retire(id);
  }
  std::size_t max_bytes = static_cast<std::size_t>(options_.max_result_mb) << 20;
  while (sets_.size() > 1 && (sets_.size() > static_cast<std::size_t>(options_.max_result_sets) || bytes_ > max_bytes)) {
    // Drop the set unused longest (the oldest of those, by id order among equals).
    auto oldest = sets_.end();
    for (auto it = sets_.begin(); it != sets_.end(); ++it) {
      if (it->first == keep) continue;
      if (oldest == sets_.end() || it->second.last_used < oldest->second.last_used ||
          (it->second.last_used == oldest->second.last_used && it->second.serial < oldest->second.serial)) {
        oldest = it;
      }
    }
    Retire(oldest->first);
  }
}

Handle ResultCache::Add(std::shared_ptr<const ResultSet> set) {
  std::lock_guard lock(mutex_);
  std::int64_t now = NowSeconds();
  Handle id = NewId();
  std::size_t bytes = set->Bytes();
  sets_[id] = Entry{std::move(set), now, bytes, next_serial_++};
  bytes_ += bytes;
  Expire(now, id);
  return id;
}

std::shared_ptr<const ResultSet> ResultCache::Get(Handle id) {
  std::lock_guard lock(mutex_);
  auto it = sets_.find(id);
  if (it == sets_.end()) return nullptr;
  std::int64_t now = NowSeconds();
  if (now - it->second.last_used > options_.result_idle_seconds) {
    Retire(id);
    return nullptr;
  }
  it->second.last_used = now;
  return it->second.set;
}

void ResultCache::Remove(Handle id) {
  std::lock_guard lock(mutex_);
  Retire(id);
}

}  // namespace lawsearch::engine
