// The logins of the administrator that the server knows. Each login is known by the
// digest of its token only, held in memory only (a restart ends every login), and
// ends when it is idle too long, when it is too old, when it is ended, or when the
// settings' login marker changes. Thread-safe; the number of logins is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace lawsearch::frame {

class LoginSessions {
 public:
  // Milliseconds of a monotonic clock.
  using Clock = std::function<std::int64_t()>;
  static std::int64_t SteadyMillis();

  struct Options {
    std::int64_t idle_ms = 30 * 60 * 1000;          // unused this long: ended
    std::int64_t lifetime_ms = 12 * 60 * 60 * 1000;  // this long after it began: ended
    std::size_t max_logins = 100;                    // a new login beyond this ends the least recently used
    Clock clock = SteadyMillis;
  };

  LoginSessions() : LoginSessions(Options{}) {}
  explicit LoginSessions(Options options) : options_(std::move(options)) {}
  LoginSessions(const LoginSessions&) = delete;
  LoginSessions& operator=(const LoginSessions&) = delete;

  // Replaces the limits and the clock; logins already begun keep their times.
  void SetOptions(Options options);

  // Begins a login whose token has `digest`, made under the settings' login `marker`.
  void Begin(const std::string& digest, const std::string& marker);
  // True when the login of `digest` is live under `marker` (the marker the settings hold
  // now); it then counts as used. A marker other than a login's own ends that login.
  bool Use(const std::string& digest, std::string_view marker);
  // Ends the login of `digest`, if any.
  void End(const std::string& digest);
  // The logins held (live or not yet found expired).
  std::size_t size() const;

 private:
  struct Login {
    std::string marker;
    std::int64_t began = 0;
    std::int64_t used = 0;
  };
  bool Expired(const Login& login, std::int64_t now) const;  // caller holds mutex_
  void MakeRoom(std::int64_t now);                            // caller holds mutex_

  mutable std::mutex mutex_;
  Options options_;
  std::map<std::string, Login> logins_;  // by token digest
};

}  // namespace lawsearch::frame
