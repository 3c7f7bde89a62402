#include "frame/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lawsearch::frame {

namespace {

// Everything that can change what a read of the file gives.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                      IN_CREATE | IN_DELETE;
// The watch itself is gone or incomplete.
constexpr std::uint32_t kWatchEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

// The folder of `path`: "." for a bare name, "/" for a file in the root.
std::string FolderOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

// The name of `path` within its folder.
std::string NameOf(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

}  // namespace

FileWatch::FileWatch(const std::string& path) : folder_(FolderOf(path)), name_(NameOf(path)) {
  if (!name_.empty()) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::Arm() {
  tripped_ = true;
  if (fd_ < 0) return false;
  Drain();  // what happened before this look no longer matters
  int wd = ::inotify_add_watch(fd_, folder_.c_str(), kFileEvents | kWatchEvents | IN_ONLYDIR);
  if (wd_ >= 0 && wd != wd_) ::inotify_rm_watch(fd_, wd_);  // the folder was replaced
  wd_ = wd;
  tripped_ = wd_ < 0;
  return !tripped_;
}

bool FileWatch::Unchanged() {
  if (!armed()) return false;
  if (Drain()) tripped_ = true;
  return !tripped_;
}

bool FileWatch::Quiet() const {
  if (!armed()) return false;
  pollfd look{fd_, POLLIN, 0};
  return ::poll(&look, 1, 0) == 0;
}

bool FileWatch::Drain() {
  bool concerned = false;
  alignas(inotify_event) char buffer[4096];
  while (true) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) return true;  // the watch cannot be trusted any more
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        concerned = true;
      } else if (event->wd != wd_) {
        continue;  // a watch given up before
      } else if (event->mask & kWatchEvents) {
        concerned = true;
        if (event->mask & IN_IGNORED) wd_ = -1;  // the system dropped the watch
      } else if (event->len > 0 && std::strcmp(event->name, name_.c_str()) == 0) {
        concerned = true;
      }
    }
  }
  return concerned;
}

}  // namespace lawsearch::frame
