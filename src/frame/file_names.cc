/*
 * Looks up a file name as written first, then by a match that ignores ASCII case. MatchPathInList
 * gathers candidates from a list of paths and FindInFolder from a directory on disk; both leave
 * the choice to MatchFileName.
 */
#include "frame/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "text/ascii_case.h"

namespace lawsearch::frame {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The slash is kept: "js/a.js" gives "js/", so cutting off that many bytes leaves the bare name. A
// path without a slash gives an empty folder.
std::string_view FolderOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

}  // namespace

std::string MatchFileName(const std::vector<std::string>& names, std::string_view wanted) {
  if (wanted.empty()) return {};
  const std::string* best = nullptr;
  for (const std::string& name : names) {
    if (name == wanted) return name;
    // Taking the smallest name makes the result independent of list order: for "A.JS", "A.js" is
    // chosen over "a.js".
    if (text::SameName(name, wanted) && (best == nullptr || name < *best)) best = &name;
  }
  return best ? *best : std::string();
}

std::string MatchPathInList(const std::vector<std::string>& paths, std::string_view wanted) {
  std::string_view folder = FolderOf(wanted);
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    if (path == wanted) return path;
    if (FolderOf(path) == folder) names.push_back(path.substr(folder.size()));
  }
  std::string name = MatchFileName(names, wanted.substr(folder.size()));
  return name.empty() ? std::string() : std::string(folder) + name;
}

std::string FindInFolder(const std::string& folder, std::string_view name) {
  // Refusing a slash and the dot names keeps the lookup inside `folder`.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return {};
  std::string exact = folder + "/" + std::string(name);
  struct stat st;
  // An exact hit spares reading the directory. lstat does not follow links, so a link whose target
  // is gone still counts as present.
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  // A folder that cannot be opened gives the same empty result as no match.
  if (!dir) return {};
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (entry_name.size() == name.size() && text::SameName(entry_name, name)) names.emplace_back(entry_name);
  }
  std::string found = MatchFileName(names, name);
  return found.empty() ? std::string() : folder + "/" + found;
}

}  // namespace lawsearch::frame
