// The persistent map from an imported file to the number in its Gid. A record keeps
// its number on every import of the same file; a new file takes the next free number
// of its library; numbers of files that are gone are never given out again.
//
// File format (UTF-8, one entry a line): library TAB number TAB key. Replaced whole and
// durably (engine::ReplaceFile), so a crash leaves the old or the new map.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace lawsearch::update {

// Gids carry the library's prefix in the top byte and the number in the low 24 bits.
inline constexpr std::uint32_t kMaxGidNumber = 0xFFFFFF;

class GidMap {
 public:
  // Reads `path`; a missing file is an empty map. False with *error on a bad file.
  bool Load(const std::string& path, std::string* error);
  // Writes the map to `path` atomically and durably. False with *error.
  bool Save(const std::string& path, std::string* error) const;

  // The number of `key` in `library`, assigning the next one when it is new;
  // 0 when the library has used up its 24 bits.
  std::uint32_t Number(std::string_view library, std::string_view key);
  // The number already assigned, 0 when none.
  std::uint32_t Find(std::string_view library, std::string_view key) const;
  bool changed() const { return changed_; }
  // Every entry: (library, key) → number.
  const std::map<std::pair<std::string, std::string>, std::uint32_t, std::less<>>& entries() const {
    return numbers_;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::uint32_t, std::less<>> numbers_;
  std::map<std::string, std::uint32_t, std::less<>> highest_;
  bool changed_ = false;
};

}  // namespace lawsearch::update
