#include "frame/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lawsearch::frame {

namespace {

// Everything that can change what a read of the file gives.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_CREATE | IN_DELETE;
// The watch itself is gone or incomplete.
constexpr std::uint32_t kWatchEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

FileWatch::FileWatch(std::string path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder_ = ".";
    name_ = std::move(path);
  } else {
    folder_ = slash == 0 ? "/" : path.substr(0, slash);
    name_ = path.substr(slash + 1);
  }
}

FileWatch::~FileWatch() { Disarm(); }

void FileWatch::Disarm() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileWatch::Arm() {
  Disarm();
  if (name_.empty()) return false;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  if (::inotify_add_watch(fd_, folder_.c_str(), kFileEvents | kWatchEvents | IN_ONLYDIR) < 0) {
    Disarm();
    return false;
  }
  return true;
}

bool FileWatch::Unchanged() {
  if (fd_ < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  while (true) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {  // the watch cannot be trusted any more
      changed = true;
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & kWatchEvents) {
        changed = true;
      } else if (event->len > 0 && std::strcmp(event->name, name_.c_str()) == 0) {
        changed = true;
      }
    }
  }
  if (changed) Disarm();
  return !changed;
}

}  // namespace lawsearch::frame
