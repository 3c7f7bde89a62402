/*
 * Wraps POSIX calls for reading, replacing and locking files, and reports failure through return
 * values or, for the lock, through locked(). ReplaceFile depends on its order of steps: write,
 * sync, rename, sync the directory. Renaming before the data is synced could leave an incomplete
 * file under the final name after a crash.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lawsearch::engine {

// When the open fails *out is untouched; when a read fails it holds the part read so far.
bool ReadWholeFile(const std::string& path, std::string* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return n == 0;
}

namespace {

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // write may accept fewer bytes than asked, so the loop continues from `done`.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool Fail(std::string* error, const std::string& what, const std::string& path, int code) {
  if (error) *error = what + " " + path + ": " + std::strerror(code);
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view data, std::string* error, const FileMode& mode) {
  std::string temp = path + ".tmp-XXXXXX";
  // The temporary file shares the directory of `path` because rename cannot cross file systems.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(error, "cannot write beside", path, errno);
  struct stat old {};
  bool exists = ::stat(path.c_str(), &old) == 0;
  // mkstemp creates the file readable by its owner only, so the mode has to be set explicitly.
  bool ok = ::fchmod(fd, exists ? (old.st_mode & 07777) : mode.mode) == 0;
  if (ok && exists && mode.keep_owner && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  }
  ok = ok && WriteAll(fd, data) && ::fsync(fd) == 0;
  // Saved at once, since close and unlink may change errno before it is reported.
  int code = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot write", path, code);
  }
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Fail(error, "cannot sync the directory of", path, errno);
  ok = ::fsync(dfd) == 0;
  code = errno;
  ::close(dfd);
  return ok || Fail(error, "cannot sync the directory of", path, code);
}

bool MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // EEXIST is also what mkdir gives when a plain file has the name.
  return errno == EEXIST && IsDirectory(path);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Tries at least once, then every 5 ms. The wait rounds up: with wait_ms 12 it gives up after
// pauses totalling 15. On failure fd_ stays -1.
FileLock::FileLock(const std::string& path, int wait_ms) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  int waited = 0;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (waited >= wait_ms) {
      ::close(fd);
      return;
    }
    struct timespec pause = {0, 5 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    waited += 5;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  // Closing the descriptor releases the flock; the lock file itself stays on disk.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lawsearch::engine
