#include "host/worker_pool.h"

namespace lawsearch::host {

WorkerPool::WorkerPool(int threads, std::size_t queue_limit) : queue_limit_(queue_limit) {
  if (threads < 1) threads = 1;
  workers_.reserve(threads);
  idle_.reserve(threads);
  for (int i = 0; i < threads; ++i) workers_.push_back(std::make_unique<Worker>());
  for (auto& w : workers_) w->thread = std::thread([this, w = w.get()] { Work(*w); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::TrySubmit(std::function<void()> job) {
  Worker* idle = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    if (!idle_.empty()) {
      // The worker idle the shortest time: its stack and caches are still warm.
      idle = idle_.back();
      idle_.pop_back();
      idle->job = std::move(job);
    } else if (queue_.size() >= queue_limit_) {
      return false;
    } else {
      queue_.push_back(std::move(job));
    }
  }
  if (idle != nullptr) {
    idle->woken.store(1, std::memory_order_release);
    idle->woken.notify_one();
  }
  return true;
}

void WorkerPool::Shutdown() {
  std::vector<Worker*> idle;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    idle.swap(idle_);
  }
  // Woken without a job: the queue is empty, so they end.
  for (Worker* w : idle) {
    w->woken.store(1, std::memory_order_release);
    w->woken.notify_one();
  }
  for (auto& w : workers_) {
    if (w->thread.joinable()) w->thread.join();
  }
}

void WorkerPool::Work(Worker& self) {
  while (true) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!queue_.empty()) {
        job = std::move(queue_.front());
        queue_.pop_front();
      } else if (stopping_) {
        return;  // stopping and drained
      } else {
        self.woken.store(0, std::memory_order_relaxed);
        idle_.push_back(&self);
      }
    }
    if (!job) {
      while (self.woken.load(std::memory_order_acquire) == 0) self.woken.wait(0, std::memory_order_acquire);
      job = std::move(self.job);
      self.job = nullptr;
      if (!job) return;  // woken by Shutdown
    }
    try {
      job();
    } catch (...) {
      // A job answers its own errors; nothing may end a worker thread.
    }
  }
}

}  // namespace lawsearch::host
