// Failed logins per client address: after each failure the address is refused for a
// time that doubles with every further failure, and only one attempt per address runs
// at once. The state is in memory, bounded, and forgotten after a quiet spell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace lawsearch::admin {

class LoginThrottle {
 public:
  // Milliseconds of a monotonic clock (Now()).
  using TimePoint = std::int64_t;
  static TimePoint Now();

  struct Limits {
    std::int64_t first_delay_ms = 1000;
    std::int64_t max_delay_ms = 15 * 60 * 1000;
    std::int64_t forget_after_ms = 60 * 60 * 1000;  // quiet time after which failures are forgotten
    std::size_t max_addresses = 10000;
  };

  LoginThrottle() : LoginThrottle(Limits{}) {}
  explicit LoginThrottle(Limits limits) : limits_(limits) {}

  // Starts an attempt from `address`. Zero when it may go on (the caller must then
  // call Finish); otherwise the seconds to wait (at least 1) before the next one.
  long long Begin(const std::string& address, TimePoint now);
  // Ends an attempt begun by Begin.
  void Finish(const std::string& address, bool success, TimePoint now);
  // Ends an attempt begun by Begin that checked no password (counts neither way).
  void Cancel(const std::string& address);

 private:
  struct Entry {
    int failures = 0;
    bool in_flight = false;
    TimePoint last_failure = 0;
    TimePoint until = 0;  // refused before this time
  };
  void Prune(TimePoint now);  // caller holds mutex_

  Limits limits_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace lawsearch::admin
