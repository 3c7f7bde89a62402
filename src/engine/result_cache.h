// Open result sets by select id: random positive 31-bit ids, never one in use or
// recently given out, held within limits of count, memory (the sets and the snapshots
// they keep), revisions kept per table, and idle time. A set that has gone reopens as
// gone, never as another set.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/new_engine.h"
#include "engine/remembered_ids.h"
#include "engine/table.h"

namespace lawsearch::engine {

struct ResultSet {
  struct Ref {
    std::uint32_t member;
    Xapian::docid docid;
  };
  // The tables searched, in search order, as the search saw them; their names are the
  // set's tables (ResultTables).
  std::vector<std::shared_ptr<const TableSnapshot>> members;
  std::vector<Ref> records;
  std::vector<HitKeyword> keywords;
  ResultInfo info;
  std::string expression;

  std::size_t Bytes() const { return sizeof(*this) + records.size() * sizeof(Ref) + expression.size() + 256; }
  // Record `index`'s field `column` (by name); false when there is no such record or column.
  bool Field(int index, std::string_view column, std::string_view* value) const;
};

// Every limit is kept without a scan of the sets: they sit in a list by last use, so
// that the one unused longest is always at its front.
class ResultCache {
 public:
  explicit ResultCache(const EngineOptions& options);

  // Stores `set` and returns its new select id.
  Handle Add(std::shared_ptr<const ResultSet> set);
  // The set, or nullptr when it is unknown, freed or expired.
  std::shared_ptr<const ResultSet> Get(Handle id);
  void Remove(Handle id);

  // What the limits count: the open sets, and their memory with that of the snapshots
  // they keep (each once).
  std::size_t size();
  std::size_t bytes();
  // The revisions of `table` that open sets keep.
  std::size_t pinned_revisions(const std::string& table);

 private:
  struct Entry {
    Handle id;
    std::shared_ptr<const ResultSet> set;
    std::int64_t last_used;
    std::size_t bytes;
  };
  using Lru = std::list<Entry>;
  // A snapshot kept by open sets, counted once.
  struct Pin {
    std::size_t bytes = 0;
    std::unordered_set<Handle> sets;
  };
  using PinKey = std::pair<Xapian::rev, const TableSnapshot*>;

  // Drops idle sets and the least recently used beyond the limits, never `keep`.
  void Expire(std::int64_t now, Handle keep);  // caller holds mutex_
  void Retire(Handle id);                       // caller holds mutex_
  void PinSnapshots(Handle id, const ResultSet& set);  // caller holds mutex_
  Handle NewId();                               // caller holds mutex_

  EngineOptions options_;
  std::mutex mutex_;
  Lru lru_;  // least recently used first
  std::unordered_map<Handle, Lru::iterator> sets_;
  std::unordered_map<const TableSnapshot*, Pin> pins_;
  std::map<std::string, std::set<PinKey>> pinned_by_table_;  // each table's kept revisions, oldest first
  std::size_t bytes_ = 0;
  RememberedIds retired_;
};

}  // namespace lawsearch::engine
