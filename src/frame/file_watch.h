// Tells, without looking at the file itself, whether a file may have changed: an
// inotify watch on the folder that holds it. A look that finds nothing is one
// non-blocking system call, far cheaper than a stat of the path.
#pragma once

#include <string>

namespace lawsearch::frame {

class FileWatch {
 public:
  explicit FileWatch(const std::string& path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Starts watching anew; call it before reading the file, so that no change after the
  // read goes unseen. False when the system cannot watch the file's folder.
  bool Arm();

  // True while nothing has been done to the file (written, replaced, removed, its
  // folder moved) since Arm(); after a false, Arm() again. A folder further up being
  // replaced is not seen.
  bool Unchanged();

  bool armed() const { return wd_ >= 0 && !tripped_; }

  // True when the watch is armed and nothing at all has happened in the folder since
  // the last Arm() or Unchanged(): then Unchanged() would be true too. Unlike those two,
  // it may run in several threads at once (but not alongside them).
  bool Quiet() const;

 private:
  // Reads every event waiting; true when one concerns the file or the watch itself.
  bool Drain();

  std::string folder_;
  std::string name_;
  int fd_ = -1;  // the inotify instance, for the object's life
  int wd_ = -1;  // the watch of folder_
  bool tripped_ = true;
};

}  // namespace lawsearch::frame
