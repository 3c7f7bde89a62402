// A zip archive built in memory (libzip), for Office Open XML packages.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lawsearch::exporting {

struct ZipEntry {
  std::string name;  // path inside the archive, '/' separated
  std::string bytes;
};

// The archive of `entries`, in their order, deflated; empty with *error on failure.
std::string ZipArchive(const std::vector<ZipEntry>& entries, std::string* error);

}  // namespace lawsearch::exporting
