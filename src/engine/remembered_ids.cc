#include "engine/remembered_ids.h"

namespace lawsearch::engine {

RememberedIds::RememberedIds(std::size_t capacity) : ring_(capacity < 1 ? 1 : capacity, 0) {
  std::size_t slots = 4;
  int bits = 2;
  while (slots < 2 * ring_.size()) {
    slots <<= 1;
    ++bits;
  }
  slots_.assign(slots, 0);
  shift_ = 64 - bits;
}

bool RememberedIds::Contains(Handle id) const {
  if (id <= 0) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(id);; i = (i + 1) & mask) {
    if (slots_[i] == id) return true;
    if (slots_[i] == 0) return false;
  }
}

void RememberedIds::Add(Handle id) {
  if (id <= 0 || Contains(id)) return;
  if (count_ == ring_.size()) {
    Erase(ring_[next_]);
    --count_;
  }
  ring_[next_] = id;
  next_ = (next_ + 1) % ring_.size();
  ++count_;
  Insert(id);
}

void RememberedIds::Insert(Handle id) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(id);
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = id;
}

void RememberedIds::Erase(Handle id) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(id);
  while (slots_[i] != id) {
    if (slots_[i] == 0) return;
    i = (i + 1) & mask;
  }
  // Backward shift: move up each later entry of the run that may sit in the freed slot.
  for (std::size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
    std::size_t home = Home(slots_[j]);
    // j's entry may move to i when its home is not within (i, j] (cyclically).
    bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!stays) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = 0;
}

}  // namespace lawsearch::engine
