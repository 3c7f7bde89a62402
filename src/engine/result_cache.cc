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
  by_use_.erase(KeyOf(id, it->second));
  sets_.erase(it);
  retired_.insert(id);
  retired_order_.push_back(id);
  while (retired_order_.size() > kRetiredIds) {
    retired_.erase(retired_order_.front());
    retired_order_.pop_front();
  }
}

void ResultCache::Expire(std::int64_t now, Handle keep) {
  // Idle sets first: those at the front that have not been used for too long.
  auto first_other = [&] {
    auto it = by_use_.begin();
    if (it != by_use_.end() && std::get<2>(*it) == keep) ++it;
    return it;
  };
  for (auto it = first_other(); it != by_use_.end() && now - std::get<0>(*it) > options_.result_idle_seconds;
       it = first_other()) {
    Retire(std::get<2>(*it));
  }
  // Then the set unused longest (the earliest to arrive among equals) while over a limit.
  std::size_t max_bytes = static_cast<std::size_t>(options_.max_result_mb) << 20;
  while (sets_.size() > 1 && (sets_.size() > static_cast<std::size_t>(options_.max_result_sets) || bytes_ > max_bytes)) {
    Retire(std::get<2>(*first_other()));
  }
}

Handle ResultCache::Add(std::shared_ptr<const ResultSet> set) {
  std::lock_guard lock(mutex_);
  std::int64_t now = NowSeconds();
  Handle id = NewId();
  std::size_t bytes = set->Bytes();
  Entry& entry = sets_[id] = Entry{std::move(set), now, bytes, next_serial_++};
  by_use_.insert(KeyOf(id, entry));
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
  if (it->second.last_used != now) {
    by_use_.erase(KeyOf(id, it->second));
    it->second.last_used = now;
    by_use_.insert(KeyOf(id, it->second));
  }
  return it->second.set;
}

void ResultCache::Remove(Handle id) {
  std::lock_guard lock(mutex_);
  Retire(id);
}

}  // namespace lawsearch::engine
