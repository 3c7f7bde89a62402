// A per-docid array in fixed chunks that snapshots share: the next snapshot copies the
// chunk pointers and replaces only the chunks a write changed, so a new revision costs
// what the write touched, not the table's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lawsearch::engine {

template <class T>
class ChunkedArray {
 public:
  static constexpr std::size_t kShift = 12;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;

  ChunkedArray() = default;
  ChunkedArray(std::size_t size, T fill) : fill_(fill) { Resize(size); }

  std::size_t size() const { return size_; }
  // Entry `i`; `i` below size().
  T operator[](std::size_t i) const { return data_[i >> kShift][i & (kChunk - 1)]; }

  // Grows to `size` entries (never shrinks); new entries hold the fill value.
  void Resize(std::size_t size) {
    std::size_t chunks = (size + kChunk - 1) >> kShift;
    while (chunks_.size() < chunks) {
      auto chunk = std::make_shared<std::vector<T>>(kChunk, fill_);
      data_.push_back(chunk->data());
      chunks_.push_back(std::move(chunk));
      owned_.push_back(true);
    }
    if (size > size_) size_ = size;
  }

  // Sets entry `i` (below size()), copying its chunk first when another array shares it.
  void Set(std::size_t i, T value) {
    std::size_t c = i >> kShift;
    if (!owned_[c]) {
      auto copy = std::make_shared<std::vector<T>>(*chunks_[c]);
      data_[c] = copy->data();
      chunks_[c] = std::move(copy);
      owned_[c] = true;
    }
    (*chunks_[c])[i & (kChunk - 1)] = value;
  }

  // A copy that shares every chunk with this one; either copies a chunk before changing it.
  ChunkedArray Share() const {
    ChunkedArray out;
    out.chunks_ = chunks_;
    out.data_ = data_;
    out.owned_.assign(chunks_.size(), false);
    out.size_ = size_;
    out.fill_ = fill_;
    return out;
  }

  std::size_t Bytes() const { return chunks_.size() * (kChunk * sizeof(T) + 64); }

 private:
  std::vector<std::shared_ptr<std::vector<T>>> chunks_;
  std::vector<T*> data_;
  std::vector<bool> owned_;  // chunks made by this array and not shared yet
  std::size_t size_ = 0;
  T fill_{};
};

}  // namespace lawsearch::engine
