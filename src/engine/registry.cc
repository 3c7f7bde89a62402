/*
 * Keeps the list of tables and views in a text file that is read whole and rewritten whole.
 * ReadRegistry parses it without taking the lock; adding and removing go through ChangeRegistry,
 * which holds the lock over the read, the change and the replacement, so that two writers cannot
 * lose each other's entries. Only parsed entries are written back, so a new kind of line must
 * become an entry to survive the next change.
 */
#include "engine/registry.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/error_texts.h"
#include "engine/files.h"
#include "engine/schema.h"
#include "text/ascii_case.h"

namespace lawsearch::engine {

// The result points into entries, so adding or erasing an entry invalidates it.
const RegistryEntry* Registry::Find(std::string_view name) const {
  for (const RegistryEntry& e : entries) {
    if (text::SameName(e.name, name)) return &e;
  }
  return nullptr;
}

std::string RegistryPath(const std::string& engine_dir) { return engine_dir + "/tables.txt"; }

Registry ReadRegistry(const std::string& engine_dir, bool* read) {
  Registry registry;
  std::string text;
  const std::string path = RegistryPath(engine_dir);
  if (read) *read = true;
  if (!ReadWholeFile(path, &text)) {
    // No file is an empty registry; a file that is there but cannot be read is not.
    struct stat st;
    if (read) *read = ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
    return registry;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view kind = line.substr(0, tab);
    std::string_view rest = line.substr(tab + 1);
    RegistryEntry entry;
    if (kind == "table") {
      entry.name = std::string(rest);
    } else if (kind == "view") {
      std::size_t tab2 = rest.find('\t');
      if (tab2 == std::string_view::npos) continue;
      entry.name = std::string(rest.substr(0, tab2));
      std::string_view members = rest.substr(tab2 + 1);
      while (!members.empty()) {
        std::size_t comma = members.find(',');
        std::string_view m = members.substr(0, comma);
        if (!m.empty()) entry.members.emplace_back(m);
        if (comma == std::string_view::npos) break;
        members.remove_prefix(comma + 1);
      }
      // An entry without members counts as a table, so a view line that names none is dropped
      // rather than taken for one.
      if (entry.members.empty()) continue;
    } else {
      continue;
    }
    if (ValidTableName(entry.name)) registry.entries.push_back(std::move(entry));
  }
  return registry;
}

namespace {

// Runs `change` on the registry under the registry lock and writes the result back
// atomically when `change` returns true.
template <typename Change>
bool ChangeRegistry(const std::string& engine_dir, std::string* error, Change change) {
  FileLock lock(engine_dir + "/tables.lock", 10000);
  if (!lock.locked()) {
    *error = "表登记文件被占用，请稍后再试";
    return false;
  }
  bool read = false;
  Registry registry = ReadRegistry(engine_dir, &read);
  if (!read) {
    // Writing back what could be read would drop every table of the registry.
    *error = "无法读取表登记文件";
    return false;
  }
  // A change that returns false sets the error itself, and the file stays as it was.
  if (!change(registry)) return false;
  std::string text;
  for (const RegistryEntry& e : registry.entries) {
    if (e.view()) {
      text += "view\t" + e.name + "\t";
      for (std::size_t i = 0; i < e.members.size(); ++i) text += (i ? "," : "") + e.members[i];
    } else {
      text += "table\t" + e.name;
    }
    text += '\n';
  }
  if (!ReplaceFile(RegistryPath(engine_dir), text)) {
    *error = "无法写入表登记文件";
    return false;
  }
  return true;
}

}  // namespace

// The name has to pass ValidTableName beforehand: it is not checked here, and ReadRegistry leaves
// out entries whose name fails. The test for a taken name runs under the lock, so two callers
// cannot both add it.
bool AddRegistryEntry(const std::string& engine_dir, const RegistryEntry& entry, std::string* error) {
  return ChangeRegistry(engine_dir, error, [&](Registry& registry) {
    if (registry.Find(entry.name)) {
      *error = error_texts::TableTaken(entry.name);
      return false;
    }
    registry.entries.push_back(entry);
    return true;
  });
}

bool RemoveRegistryEntry(const std::string& engine_dir, std::string_view table, std::string* error) {
  return ChangeRegistry(engine_dir, error, [&](Registry& registry) {
    const RegistryEntry* entry = registry.Find(table);
    // A view is reported as missing, since only tables can be removed here.
    if (!entry || entry->view()) {
      *error = error_texts::TableMissing(table);
      return false;
    }
    for (const RegistryEntry& e : registry.entries) {
      for (const std::string& member : e.members) {
        if (text::SameName(member, entry->name)) {
          *error = "表 " + entry->name + " 是视图 " + e.name + " 的成员表，不能删除";
          return false;
        }
      }
    }
    // The pointer's distance from the first element is the index to erase; entry must not be used
    // afterwards.
    registry.entries.erase(registry.entries.begin() + (entry - registry.entries.data()));
    return true;
  });
}

// Tabs, commas and control characters such as the newline would break the lines of the registry
// file. The ban on a leading dot also covers . and .. as folder names.
bool ValidTableName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  if (text::SameName(name, "system")) return false;
  for (char c : name) {
    // GBK bytes from 0x80 up are negative where char is signed and would otherwise count as below
    // 0x20.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ',' || c == ';' || c == ' ' || c == '\t' || c == '*' ||
        c == '(' || c == ')' || c == '=' || c == '<' || c == '>' || c == '!' || c == '%') {
      return false;
    }
  }
  return true;
}

}  // namespace lawsearch::engine
