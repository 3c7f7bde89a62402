/*
 * Keeps one entry per client address under a mutex and decides from it whether a login attempt may
 * run. Begin marks the entry as in flight; Finish or Cancel ends that, and Finish after a failure
 * also sets the time until which Begin refuses. A success erases the entry with its failures.
 */
#include "admin/login_throttle.h"

#include <algorithm>

#include "frame/login_sessions.h"

namespace lawsearch::admin {

LoginThrottle::TimePoint LoginThrottle::Now() { return frame::LoginSessions::SteadyMillis(); }

long long LoginThrottle::Begin(const std::string& address, TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(address);
  if (it == entries_.end()) {
    if (entries_.size() >= limits_.max_addresses) Prune(now);
    it = entries_.emplace(address, Entry{}).first;
  } else if (it->second.failures > 0 && now - it->second.last_failure >= limits_.forget_after_ms) {
    it->second.failures = 0;
  }
  Entry& e = it->second;
  if (e.in_flight) return 1;
  // Rounded up, so a client that waits the given seconds does not come back early: 1500 ms left
  // gives 2.
  if (now < e.until) return std::max<long long>((e.until - now + 999) / 1000, 1);
  e.in_flight = true;
  return 0;
}

void LoginThrottle::Finish(const std::string& address, bool success, TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(address);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  e.in_flight = false;
  if (success) {
    entries_.erase(it);
    return;
  }
  ++e.failures;
  e.last_failure = now;
  std::int64_t delay = limits_.first_delay_ms;
  // With the default limits the delays are 1, 2, 4 seconds and so on; the eleventh failure reaches
  // 1024 seconds and is cut to 900. Stopping at the limit also ends the doubling, however many
  // failures there are.
  for (int i = 1; i < e.failures && delay < limits_.max_delay_ms; ++i) delay *= 2;
  e.until = now + std::min(delay, limits_.max_delay_ms);
}

void LoginThrottle::Cancel(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(address);
  if (it == entries_.end()) return;
  it->second.in_flight = false;
  // An entry without failures has nothing to remember; one with failures keeps its count and
  // delay.
  if (it->second.failures == 0) entries_.erase(it);
}

void LoginThrottle::Prune(TimePoint now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    bool stale = !e.in_flight && (e.failures == 0 || now - e.last_failure >= limits_.forget_after_ms);
    it = stale ? entries_.erase(it) : std::next(it);
  }
  // Still full: drop the entry whose refusal ends first, so memory stays bounded.
  while (entries_.size() >= limits_.max_addresses) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.in_flight) continue;
      if (oldest == entries_.end() || it->second.until < oldest->second.until) oldest = it;
    }
    // Entries in flight stay because Finish still needs them. When no others are left the loop
    // must stop here, or it would never end.
    if (oldest == entries_.end()) break;
    entries_.erase(oldest);
  }
}

}  // namespace lawsearch::admin
