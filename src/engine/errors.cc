/*
 * Keeps each thread's error texts in its own map, keyed by ErrorState id and needing no lock, with
 * one mutex-guarded text per ErrorState as fallback.
 */
#include "engine/errors.h"

#include <atomic>
#include <unordered_map>

namespace lawsearch::engine {
namespace {

std::unordered_map<unsigned long long, std::string>& ThreadErrors() {
  thread_local std::unordered_map<unsigned long long, std::string> errors;
  return errors;
}

// Ids aren't reused, so a new ErrorState can't pick up texts a destroyed one left behind.
std::atomic<unsigned long long> next_id{1};

}  // namespace

ErrorState::ErrorState() : id_(next_id++) {}
ErrorState::~ErrorState() = default;

void ErrorState::Set(std::string_view text) { ThreadErrors()[id_] = std::string(text); }

void ErrorState::SetConnection(std::string_view text) {
  Set(text);
  std::lock_guard lock(mutex_);
  process_error_ = std::string(text);
}

void ErrorState::ClearConnection() {
  std::lock_guard lock(mutex_);
  process_error_.clear();
}

std::string ErrorState::Text() const {
  auto& errors = ThreadErrors();
  auto it = errors.find(id_);
  // An empty entry counts as none: after Set("") the thread sees the connection error.
  if (it != errors.end() && !it->second.empty()) return it->second;
  std::lock_guard lock(mutex_);
  return process_error_;
}

}  // namespace lawsearch::engine
