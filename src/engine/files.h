// Small file helpers: whole-file reads, the durable replacement of a file that every
// writer of a file that must not be lost or half-written uses, and an advisory lock held
// for the life of an object.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace lawsearch::engine {

bool ReadWholeFile(const std::string& path, std::string* out);

// The permissions of a replaced file.
struct FileMode {
  mode_t mode = 0644;       // of a file that did not exist
  bool keep_owner = false;  // an existing file's owner and group carry over too
};

// Replaces the file at `path` by one holding `data`, durably: the data goes to a new file
// beside it under a name of its own (so writers at once never share one), which is synced
// and renamed over `path`; then the directory is synced. Readers see the old file or the
// new one, whole, and so does anyone after a crash. An existing file's permissions carry
// over. False, with the reason and the path in *error (when given), when a step fails;
// the old file is then as it was, unless only the last sync of the directory failed.
bool ReplaceFile(const std::string& path, std::string_view data, std::string* error = nullptr,
                 const FileMode& mode = {});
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
