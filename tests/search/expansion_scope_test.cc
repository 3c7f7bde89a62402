// Search-term expansion switched for one request's searches and put back afterwards.
#include "search/expansion_scope.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/fake_engine.h"

namespace lawsearch::search {
namespace {

constexpr engine::Handle kConnection = 7;

// Digits at the start decide, so "5x" is on and "x1" is off. The last two rows are past the 32-bit
// and 64-bit integer ranges: 2147483648 would turn negative if it wrapped in a 32-bit int, and
// must still count as positive.
TEST(ExtendAsksExpansion, PositiveLeadingNumberOnly) {
  struct Case {
    const char* extend;
    bool on;
  } cases[] = {
      {"", false}, {"0", false},  {"-1", false}, {"x1", false},          {"1", true},
      {"5x", true}, {"007", true}, {"2147483648", true}, {"99999999999999999999", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendAsksExpansion(c.extend), c.on) << c.extend;
}

TEST(ExpansionScope, OnInsideTheScopeOnlyWhenAsked) {
  testing::FakeEngine engine;
  {
    ExpansionScope scope(engine, kConnection, false);
    EXPECT_FALSE(engine.ExpansionOn(kConnection));
  }
  EXPECT_FALSE(engine.ExpansionOn(kConnection));
  {
    ExpansionScope scope(engine, kConnection, true);
    EXPECT_TRUE(engine.ExpansionOn(kConnection));
    // The switch belongs to one connection; a neighbouring handle must stay off while the scope is
    // open.
    EXPECT_FALSE(engine.ExpansionOn(kConnection + 1));
  }
  EXPECT_FALSE(engine.ExpansionOn(kConnection));
}

TEST(ExpansionScope, RestoresWhatWasThereBefore) {
  testing::FakeEngine engine;
  // With expansion already on, a destructor that simply switched it off would fail here; the scope
  // has to put back the value it found, whichever flag it was given.
  engine.SetExpansion(kConnection, true);
  { ExpansionScope scope(engine, kConnection, true); }
  EXPECT_TRUE(engine.ExpansionOn(kConnection));  // an inner scope does not switch an outer setting off
  { ExpansionScope scope(engine, kConnection, false); }
  EXPECT_TRUE(engine.ExpansionOn(kConnection));
}

// A handler that searches under the scope and leaves in one of three ways.
enum class Exit { kEnd, kEarlyReturn, kThrow };
// The flag is stored through the pointer before any exit is taken, so the caller can read it even
// when the handler throws and returns nothing.
int Handler(engine::Engine& engine, Exit exit, bool* seen_on) {
  ExpansionScope scope(engine, kConnection, true);
  *seen_on = engine.ExpansionOn(kConnection);
  if (exit == Exit::kEarlyReturn) return 1;
  if (exit == Exit::kThrow) throw std::runtime_error("failed inside the handler");
  return 0;
}

TEST(ExpansionScope, OffAgainOnEveryWayOut) {
  for (Exit exit : {Exit::kEnd, Exit::kEarlyReturn, Exit::kThrow}) {
    // A fresh engine for each way out keeps a setting left on by one case from reaching the next.
    testing::FakeEngine engine;
    bool seen_on = false;
    try {
      Handler(engine, exit, &seen_on);
    } catch (const std::runtime_error&) {
      EXPECT_EQ(exit, Exit::kThrow);
    }
    EXPECT_TRUE(seen_on) << static_cast<int>(exit);
    EXPECT_FALSE(engine.ExpansionOn(kConnection)) << static_cast<int>(exit);
  }
}

// Both threads use the same handle, so the setting must be kept per thread as well. The two flags
// make the scopes overlap: plain looks only after extended has switched on, and extended leaves
// only after plain has looked.
TEST(ExpansionScope, TwoRequestsOnTwoThreadsDoNotSeeEachOther) {
  testing::FakeEngine engine;
  std::mutex mutex;
  std::condition_variable changed;
  bool extended_is_on = false;
  bool plain_has_looked = false;
  bool extended_saw = false;
  // Starts at the wrong answer, as extended_saw does, so a thread that never looked fails the
  // test.
  bool plain_saw = true;

  std::thread extended([&] {
    ExpansionScope scope(engine, kConnection, true);
    extended_saw = engine.ExpansionOn(kConnection);
    std::unique_lock lock(mutex);
    extended_is_on = true;
    changed.notify_all();
    changed.wait(lock, [&] { return plain_has_looked; });  // keep the scope open meanwhile
  });
  std::thread plain([&] {
    {
      // The inner block gives the mutex back before this thread locks it again below; holding it
      // on would lock a non-recursive mutex twice.
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return extended_is_on; });
    }
    ExpansionScope scope(engine, kConnection, false);
    plain_saw = engine.ExpansionOn(kConnection);
    std::lock_guard lock(mutex);
    plain_has_looked = true;
    changed.notify_all();
  });
  // Both joins come before the checks, so the flags are read without the mutex only once no thread
  // can write them.
  extended.join();
  plain.join();
  EXPECT_TRUE(extended_saw);
  EXPECT_FALSE(plain_saw);
  EXPECT_FALSE(engine.ExpansionOn(kConnection));
}

}  // namespace
}  // namespace lawsearch::search
