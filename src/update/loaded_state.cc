#include "update/loaded_state.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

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
    if (std::sscanf(line.c_str(), "%63[^\t]\t%lu\t%" SCNx64, library, &gid, &digest) != 3) {
      libraries_.clear();  // a damaged state only costs a full reload
      return;
    }
    libraries_[library][static_cast<std::uint32_t>(gid)] = digest;
  }
}

bool LoadedState::Save(const std::string& path, std::string* error) const {
  std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (const auto& [library, digests] : libraries_) {
    for (const auto& [gid, digest] : digests) {
      ok = std::fprintf(file, "%s\t%u\t%016" PRIx64 "\n", library.c_str(), gid, digest) > 0 && ok;
    }
  }
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace lawsearch::update
