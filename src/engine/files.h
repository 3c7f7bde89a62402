// Small file helpers of the engine directory: whole-file reads, atomic replacement,
// and an advisory lock held for the life of an object.
#pragma once

#include <string>

namespace lawsearch::engine {

bool ReadWholeFile(const std::string& path, std::string* out);
// Writes `data` to a temporary file, syncs it and renames it over `path`.
bool ReplaceFile(const std::string& path, const std::string& data);
bool MakeDirectory(const std::string& path);  // true also when it exists
bool IsDirectory(const std::string& path);

// An exclusive flock on `path` (created when missing), waiting at most `wait_ms`.
class FileLock {
 public:
  FileLock(const std::string& path, int wait_ms);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace lawsearch::engine
