/*
 * Keeps one number for each (library, key) pair and hands out new ones in rising order. Load fills
 * the entries and derives each library's highest number from them; Number counts on from there, so
 * Load has to run first, and Save writes every entry back. Zero is not a valid number and serves
 * as the answer for "none".
 */
#include "update/gid_map.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/files.h"

namespace lawsearch::update {

bool GidMap::Load(const std::string& path, std::string* error) {
  numbers_.clear();
  highest_.clear();
  changed_ = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty()) continue;
    std::size_t tab1 = line.find('\t');
    std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    char* end = nullptr;
    unsigned long number = tab2 == std::string::npos ? 0 : std::strtoul(line.c_str() + tab1 + 1, &end, 10);
    // The number must fill the whole space between the first two tabs; without a second tab, `end`
    // is still null and is not looked at.
    if (tab2 == std::string::npos || end != line.c_str() + tab2 || number == 0 || number > kMaxGidNumber) {
      *error = path + ":" + std::to_string(line_number) + ": not 'library TAB number TAB key'";
      return false;
    }
    std::string library = line.substr(0, tab1);
    // Further tabs stay in the key, and the later of two lines with the same key wins.
    numbers_[{library, line.substr(tab2 + 1)}] = static_cast<std::uint32_t>(number);
    // Gaps are not filled: entries 3 and 7 make 8 the next number.
    std::uint32_t& high = highest_[library];
    if (number > high) high = static_cast<std::uint32_t>(number);
  }
  return true;
}

bool GidMap::Save(const std::string& path, std::string* error) const {
  std::string text;
  for (const auto& [key, number] : numbers_) {
    text += key.first;
    text += '\t';
    text += std::to_string(number);
    text += '\t';
    text += key.second;
    text += '\n';
  }
  return engine::ReplaceFile(path, text, error);
}

std::uint32_t GidMap::Number(std::string_view library, std::string_view key) {
  auto it = numbers_.find(std::make_pair(std::string(library), std::string(key)));
  if (it != numbers_.end()) return it->second;
  // A library seen for the first time starts at 0, so its first number is 1.
  std::uint32_t& high = highest_[std::string(library)];
  if (high >= kMaxGidNumber) return 0;
  ++high;
  numbers_.emplace(std::make_pair(std::string(library), std::string(key)), high);
  changed_ = true;
  return high;
}

std::uint32_t GidMap::Find(std::string_view library, std::string_view key) const {
  auto it = numbers_.find(std::make_pair(std::string(library), std::string(key)));
  return it == numbers_.end() ? 0 : it->second;
}

}  // namespace lawsearch::update
