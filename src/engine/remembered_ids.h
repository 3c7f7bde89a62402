// The last N select ids given out, so that they are not given out again soon: a ring in
// arrival order and an open-addressing set over it, 12 bytes per id in all, with no
// allocation once made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace lawsearch::engine {

class RememberedIds {
 public:
  explicit RememberedIds(std::size_t capacity);

  // Ids are positive.
  bool Contains(Handle id) const;
  // Remembers `id`, forgetting the oldest when full.
  void Add(Handle id);
  std::size_t size() const { return count_; }
  std::size_t Bytes() const { return (ring_.size() + slots_.size()) * sizeof(Handle); }

 private:
  std::size_t Home(Handle id) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Insert(Handle id);
  void Erase(Handle id);

  std::vector<Handle> ring_;   // oldest at next_ when full
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::vector<Handle> slots_;  // 0 = free; a power of two, at least twice the capacity
  int shift_ = 64;
};

}  // namespace lawsearch::engine
