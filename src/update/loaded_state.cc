/*
 * Holds digests by library and Gid and moves them to and from a tab-separated file. Load starts
 * from an empty map, and ForgetLoadedState runs Load, Forget and Save in turn on a file that
 * exists.
 */
#include "update/loaded_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "engine/files.h"

namespace lawsearch::update {

std::uint64_t TextDigest(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

void LoadedState::Load(const std::string& path) {
  libraries_.clear();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    char library[64];
    unsigned long gid = 0;
    std::uint64_t digest = 0;
    // An empty line or an empty library name also yields fewer than three fields and counts as
    // damage.
    if (std::sscanf(line.c_str(), "%63[^\t]\t%lu\t%" SCNx64, library, &gid, &digest) != 3) {
      libraries_.clear();  // a damaged state only costs a full reload
      return;
    }
    libraries_[library][static_cast<std::uint32_t>(gid)] = digest;
  }
}

bool LoadedState::Save(const std::string& path, std::string* error) const {
  std::string text;
  char line[128];
  for (const auto& [library, digests] : libraries_) {
    for (const auto& [gid, digest] : digests) {
      std::snprintf(line, sizeof line, "\t%u\t%016" PRIx64 "\n", gid, digest);
      text += library;
      text += line;
    }
  }
  return engine::ReplaceFile(path, text, error);
}

void ForgetLoadedState(const std::string& path, const std::vector<std::string>& libraries) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  LoadedState state;
  state.Load(path);
  for (const std::string& library : libraries) state.Forget(library);
  std::string error;
  // The old file would still hold the digests to be forgotten, so when it can't be replaced it is
  // deleted.
  if (!state.Save(path, &error)) ::unlink(path.c_str());
}

}  // namespace lawsearch::update
