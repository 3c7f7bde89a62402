/*
 * Keeps a mutex-guarded map of logins and decides at each use whether one still holds. Begin
 * stores a login with both its times set to now, Use checks marker and age before it renews the
 * time of last use, and End erases. Nothing here runs on a timer: an expired login stays in the
 * map until Use meets it, Begin needs room, End names it or a changed marker clears it.
 */
#include "frame/login_sessions.h"

#include <time.h>

namespace lawsearch::frame {

std::int64_t LoginSessions::SteadyMillis() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void LoginSessions::SetOptions(Options options) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_ = std::move(options);
}

bool LoginSessions::Expired(const Login& login, std::int64_t now) const {
  // With the default idle_ms of 1800000, a login last used at 0 is still live at 1799999 and
  // expired at 1800000.
  return now - login.used >= options_.idle_ms || now - login.began >= options_.lifetime_ms;
}

void LoginSessions::MakeRoom(std::int64_t now) {
  for (auto it = logins_.begin(); it != logins_.end();) {
    it = Expired(it->second, now) ? logins_.erase(it) : std::next(it);
  }
  // Goes down to one below the limit so that the login Begin adds next fits; the test for empty
  // ends the loop when max_logins is 0.
  while (!logins_.empty() && logins_.size() >= options_.max_logins) {
    auto oldest = logins_.begin();
    for (auto it = logins_.begin(); it != logins_.end(); ++it) {
      if (it->second.used < oldest->second.used) oldest = it;
    }
    logins_.erase(oldest);
  }
}

void LoginSessions::Begin(const std::string& digest, const std::string& marker) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::int64_t now = options_.clock();
  if (logins_.size() >= options_.max_logins) MakeRoom(now);
  logins_[digest] = Login{marker, now, now};
}

bool LoginSessions::Use(const std::string& digest, std::string_view marker) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = logins_.find(digest);
  if (it == logins_.end()) return false;
  if (it->second.marker != marker) {
    // The marker changed: every login made under another one has ended.
    for (auto i = logins_.begin(); i != logins_.end();) {
      i = i->second.marker != marker ? logins_.erase(i) : std::next(i);
    }
    return false;
  }
  std::int64_t now = options_.clock();
  if (Expired(it->second, now)) {
    logins_.erase(it);
    return false;
  }
  it->second.used = now;
  return true;
}

void LoginSessions::End(const std::string& digest) {
  std::lock_guard<std::mutex> lock(mutex_);
  logins_.erase(digest);
}

std::size_t LoginSessions::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return logins_.size();
}

}  // namespace lawsearch::frame
