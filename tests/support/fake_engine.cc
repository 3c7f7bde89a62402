#include "support/fake_engine.h"

namespace lawsearch::testing {

std::vector<std::string> FakeEngine::init_calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return init_calls_;
}

std::vector<std::string> FakeEngine::connect_calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connect_calls_;
}

std::vector<engine::Handle> FakeEngine::close_calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return close_calls_;
}

int FakeEngine::EngineInit(std::string_view directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  init_calls_.emplace_back(directory);
  return init_everywhere || good_directories.count(std::string(directory)) ? 0 : -1;
}

engine::Handle FakeEngine::EngineConnect(std::string_view given) {
  std::lock_guard<std::mutex> lock(mutex_);
  connect_calls_.emplace_back(given);
  return access.empty() || given == access ? handle : 0;
}

void FakeEngine::EngineClose(engine::Handle connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  close_calls_.push_back(connection);
}

std::string FakeEngine::EngineErrorText(int buffer_size) {
  if (buffer_size <= 0) return {};
  return error_text.substr(0, static_cast<std::size_t>(buffer_size - 1));
}

int FakeEngine::ListObjects(engine::Handle, engine::Handle* list, engine::ObjectKind, std::string_view,
                            std::string_view) {
  if (list) *list = 0;
  return -1;
}

engine::Handle FakeEngine::SearchCounted(engine::Handle, int* count, std::string_view, std::string_view) {
  if (count) *count = 0;
  return 0;
}

}  // namespace lawsearch::testing
