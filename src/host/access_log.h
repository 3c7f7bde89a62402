// The access log: one line per request, written in batches to a file descriptor.
// Lines hold the peer, the method, the path, the command name, the status, the body
// size and the time taken; never parameter values, cookies or other headers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lawsearch::host {

struct AccessRecord {
  std::string_view remote_addr;
  std::string_view method;
  std::string_view path;     // the URL path, undecoded
  std::string_view query;    // only its command item is logged
  int status = 0;
  std::size_t bytes = 0;
  long long elapsed_us = 0;
};

class AccessLog {
 public:
  // Writes to `fd` (not closed); -1 logs nothing.
  explicit AccessLog(int fd);
  ~AccessLog();  // flushes
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  void Write(const AccessRecord& record);
  void Flush();

  // The line for `record` without the time stamp (for tests).
  static std::string Format(const AccessRecord& record);

 private:
  void FlushLocked();
  void Flusher();

  int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;
  std::time_t stamp_time_ = -1;
  std::string stamp_;  // of stamp_time_
  bool stopping_ = false;
  std::thread flusher_;
};

}  // namespace lawsearch::host
