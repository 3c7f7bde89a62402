/*
 * Serves embedded files from a generated table by binary search on the path. Both functions return
 * views into that table's data, so no content is copied and the views are not tied to the caller's
 * path.
 */
#include "resources/resources.h"

#include <algorithm>
#include <cstddef>

namespace lawsearch::resources {

struct Entry {
  const char* path;
  const unsigned char* data;
  std::size_t size;
};

// Written by embed_resources, sorted by path.
extern const Entry kEntries[];
extern const std::size_t kEntryCount;

std::optional<std::string_view> Find(std::string_view path) {
  const Entry* begin = kEntries;
  const Entry* end = kEntries + kEntryCount;
  const Entry* it = std::lower_bound(begin, end, path, [](const Entry& e, std::string_view p) {
    return std::string_view(e.path) < p;
  });
  // lower_bound may stop at the end or at the next greater path, so both are ruled out.
  if (it == end || std::string_view(it->path) != path) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(it->data), it->size);
}

std::vector<std::string_view> List() {
  std::vector<std::string_view> out;
  out.reserve(kEntryCount);
  for (std::size_t i = 0; i < kEntryCount; ++i) out.emplace_back(kEntries[i].path);
  return out;
}

}  // namespace lawsearch::resources
