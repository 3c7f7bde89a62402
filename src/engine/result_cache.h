// Open result sets by select id: random positive 31-bit ids, never one in use or
// recently given out, held within limits of count, memory and idle time. A set that
// has gone reopens as gone, never as another set.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/new_engine.h"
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

class ResultCache {
 public:
  explicit ResultCache(const EngineOptions& options) : options_(options) {}

  // Stores `set` and returns its new select id.
  Handle Add(std::shared_ptr<const ResultSet> set);
  // The set, or nullptr when it is unknown, freed or expired.
  std::shared_ptr<const ResultSet> Get(Handle id);
  void Remove(Handle id);

 private:
  struct Entry {
    std::shared_ptr<const ResultSet> set;
    std::int64_t last_used;
    std::size_t bytes;
    std::uint64_t serial;  // order of arrival
  };
  // The sets by last use (in seconds), then by arrival: the one unused longest first.
  using UseKey = std::tuple<std::int64_t, std::uint64_t, Handle>;
  static UseKey KeyOf(Handle id, const Entry& entry) { return {entry.last_used, entry.serial, id}; }
  // Drops idle sets and the least recently used beyond the limits, never `keep`.
  void Expire(std::int64_t now, Handle keep);  // caller holds mutex_
  void Retire(Handle id);         // caller holds mutex_
  Handle NewId();                 // caller holds mutex_

  EngineOptions options_;
  std::mutex mutex_;
  std::map<Handle, Entry> sets_;
  std::set<UseKey> by_use_;  // the keys of sets_, so that expiry never scans every set
  std::size_t bytes_ = 0;
  std::uint64_t next_serial_ = 0;
  std::deque<Handle> retired_order_;  // ids given out before, newest last
  std::unordered_set<Handle> retired_;
};

}  // namespace lawsearch::engine
