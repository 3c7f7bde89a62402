// A fixed set of worker threads running jobs from a bounded queue.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lawsearch::host {

class WorkerPool {
 public:
  WorkerPool(int threads, std::size_t queue_limit);
  ~WorkerPool();  // Shutdown()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Hands `job` to an idle worker, else queues it; false (and `job` not run) when
  // `queue_limit` jobs already wait or the pool is shut down.
  bool TrySubmit(std::function<void()> job);

  // Runs every job already queued, then stops the threads. Idempotent.
  void Shutdown();

 private:
  // A worker waits on its own flag for a job handed to it, so that a hand-over wakes
  // exactly the worker that takes it, and that worker needs no lock to take it.
  struct Worker {
    std::function<void()> job;  // handed over while it waited
    std::atomic<int> woken{0};
    std::thread thread;
  };

  void Work(Worker& self);

  std::size_t queue_limit_;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  std::vector<Worker*> idle_;  // the one idle longest first
  bool stopping_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace lawsearch::host
