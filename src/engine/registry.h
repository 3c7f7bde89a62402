// The table registry of an engine directory (file "tables.txt", GBK): one line per
// table ("table\tNAME") or view table ("view\tNAME\tMEMBER,MEMBER").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawsearch::engine {

struct RegistryEntry {
  std::string name;
  std::vector<std::string> members;  // view tables only
  bool view() const { return !members.empty(); }
};

struct Registry {
  std::vector<RegistryEntry> entries;
  const RegistryEntry* Find(std::string_view name) const;  // ASCII case-insensitive
};

std::string RegistryPath(const std::string& engine_dir);
// Reads the registry; a missing file is an empty registry. `read` (when given) is false
// when the file is there but could not be read.
Registry ReadRegistry(const std::string& engine_dir, bool* read = nullptr);
// Adds `entry` under the registry lock (read, add, atomic rewrite). False + error text
// when the name is taken or the file cannot be written.
bool AddRegistryEntry(const std::string& engine_dir, const RegistryEntry& entry, std::string* error);
// Removes table `table` (not a view) under the registry lock. False + error text when
// there is no such table, a view has it as a member, or the file cannot be written.
bool RemoveRegistryEntry(const std::string& engine_dir, std::string_view table, std::string* error);

// A table name usable as a folder name: not empty, at most 64 bytes, no path characters.
bool ValidTableName(std::string_view name);

}  // namespace lawsearch::engine
