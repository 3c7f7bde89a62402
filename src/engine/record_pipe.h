// A bounded queue of prepared records from the thread that reads a data file to the
// thread that writes them.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/table.h"

namespace lawsearch::engine {

class RecordPipe {
 public:
  // Waits while the pipe is full; drops the record when the pipe was stopped.
  void Push(PreparedRecord record) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return queue_.size() < kCapacity || stopped_; });
    if (stopped_) return;
    queue_.push_back(std::move(record));
    ready_.notify_one();
  }
  // The next record; false when the writer closed the pipe and it is empty, or it was stopped.
  bool Pop(PreparedRecord* record) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !queue_.empty() || closed_ || stopped_; });
    if (stopped_ || queue_.empty()) return false;
    *record = std::move(queue_.front());
    queue_.pop_front();
    room_.notify_one();
    return true;
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_all();
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    queue_.clear();
    room_.notify_all();
    ready_.notify_all();
  }
  bool stopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
  }

 private:
  static constexpr std::size_t kCapacity = 64;
  std::mutex mutex_;
  std::condition_variable room_, ready_;
  std::deque<PreparedRecord> queue_;
  bool closed_ = false, stopped_ = false;
};

}  // namespace lawsearch::engine
