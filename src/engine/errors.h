// The engine's last error: one per thread, and the last connection-level error of the
// process for threads that have none of their own.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace lawsearch::engine {

class ErrorState {
 public:
  ErrorState();
  ~ErrorState();
  ErrorState(const ErrorState&) = delete;
  ErrorState& operator=(const ErrorState&) = delete;

  // Records `text` as the calling thread's last error.
  void Set(std::string_view text);
  // As Set, and also as the process's connection-level error.
  void SetConnection(std::string_view text);
  // Forgets the process's connection-level error (after a successful connect).
  void ClearConnection();
  // The calling thread's last error, else the connection-level error, else empty.
  std::string Text() const;

 private:
  unsigned long long id_;  // tells this engine's per-thread errors from another's
  mutable std::mutex mutex_;
  std::string process_error_;
};

}  // namespace lawsearch::engine
