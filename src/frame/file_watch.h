// Tells, without looking at the file itself, whether a file may have changed: an
// inotify watch on the folder that holds it. A look that finds nothing is one
// non-blocking read, far cheaper than a stat of the path.
#pragma once

#include <string>

namespace lawsearch::frame {

class FileWatch {
 public:
  explicit FileWatch(std::string path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Starts watching anew; call it before reading the file, so that no change after the
  // read goes unseen. False when the system cannot watch the file's folder.
  bool Arm();

  // True while nothing has been done to the file (written, replaced, removed, its
  // folder moved) since Arm(); after a false, Arm() again. A folder further up being
  // replaced is not seen. Not thread-safe.
  bool Unchanged();

  bool armed() const { return fd_ >= 0; }

 private:
  void Disarm();

  std::string folder_;
  std::string name_;
  int fd_ = -1;
};

}  // namespace lawsearch::frame
