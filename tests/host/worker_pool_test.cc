#include "host/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace lawsearch::host {
namespace {

// Jobs from several threads at once, handed to idle workers or queued: each accepted
// job runs exactly once, and Shutdown ends workers whether idle or busy.
TEST(WorkerPoolTest, EveryAcceptedJobRunsOnce) {
  constexpr int kSubmitters = 4;
  constexpr int kJobsEach = 2000;
  for (int workers : {1, 3, 8}) {
    std::vector<std::atomic<int>> runs(kSubmitters * kJobsEach);
    std::atomic<int> accepted{0};
    {
      WorkerPool pool(workers, kSubmitters * kJobsEach);
      std::vector<std::thread> submitters;
      for (int s = 0; s < kSubmitters; ++s) {
        submitters.emplace_back([&, s] {
          for (int i = 0; i < kJobsEach; ++i) {
            std::atomic<int>& mine = runs[s * kJobsEach + i];
            if (pool.TrySubmit([&mine] { ++mine; })) ++accepted;
          }
        });
      }
      for (std::thread& t : submitters) t.join();
      pool.Shutdown();
    }
    EXPECT_EQ(accepted.load(), kSubmitters * kJobsEach) << workers;
    int wrong = 0;
    for (const auto& r : runs) wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0) << workers;
  }
}

TEST(WorkerPoolTest, AnIdlePoolShutsDown) {
  WorkerPool pool(4, 10);
  pool.Shutdown();
  pool.Shutdown();  // again: nothing left to do
  EXPECT_FALSE(pool.TrySubmit([] {}));
}

}  // namespace
}  // namespace lawsearch::host
