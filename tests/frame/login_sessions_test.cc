/*
 * Tests how LoginSessions ends logins: by idle time, by lifetime, by End, by a changed marker and
 * by the bound on their number. Begin stores a digest with a marker, and Use tells whether that
 * login still holds, restarting its idle time if so. The fixture's store reads its time from now_,
 * so the tests reach exact limits without waiting. The last test uses a store of its own from
 * several threads.
 */
#include "frame/login_sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lawsearch::frame {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;

// A store on a clock the test moves by hand.
class LoginSessionsTest : public ::testing::Test {
 protected:
  LoginSessionsTest() { sessions_.SetOptions(Options()); }

  LoginSessions::Options Options(std::size_t max_logins = 100) {
    LoginSessions::Options o;
    o.idle_ms = 30 * kMinute;
    o.lifetime_ms = 12 * 60 * kMinute;
    o.max_logins = max_logins;
    // Reads now_ at each call, so a test moves the store's time just by changing the member.
    o.clock = [this] { return now_; };
    return o;
  }

  // Declared before sessions_, so it is initialised first and outlives the store whose clock reads
  // it.
  std::int64_t now_ = 1000;
  LoginSessions sessions_;
};

TEST_F(LoginSessionsTest, IdleLoginEnds) {
  sessions_.Begin("a", "m");
  // The limit is exclusive: 1,799,999 ms idle still passes, while the full 1,800,000 ms further
  // down ends the login.
  now_ += 30 * kMinute - 1;
  EXPECT_TRUE(sessions_.Use("a", "m"));
  // Use restarted the idle time.
  now_ += 30 * kMinute - 1;
  EXPECT_TRUE(sessions_.Use("a", "m"));
  now_ += 30 * kMinute;
  EXPECT_FALSE(sessions_.Use("a", "m"));
  EXPECT_EQ(sessions_.size(), 0u);
  // Once ended it stays ended, even at an earlier clock reading.
  now_ -= 30 * kMinute;
  EXPECT_FALSE(sessions_.Use("a", "m"));
}

TEST_F(LoginSessionsTest, LoginInUseEndsAtItsLifetime) {
  sessions_.Begin("a", "m");
  std::int64_t began = now_;
  // Steps of 20 minutes stay under the idle limit, and the last one lands on minute 700. The jump
  // to minute 720 is then only 20 minutes idle, so the refusal there can come only from the
  // lifetime.
  while (now_ + 20 * kMinute < began + 12 * 60 * kMinute) {
    now_ += 20 * kMinute;
    ASSERT_TRUE(sessions_.Use("a", "m")) << (now_ - began) / kMinute << " minutes";
  }
  now_ = began + 12 * 60 * kMinute;
  EXPECT_FALSE(sessions_.Use("a", "m"));
}

TEST_F(LoginSessionsTest, EndAndUnknownDigests) {
  sessions_.Begin("a", "m");
  sessions_.Begin("b", "m");
  EXPECT_FALSE(sessions_.Use("c", "m"));
  EXPECT_FALSE(sessions_.Use("", "m"));
  sessions_.End("a");
  EXPECT_FALSE(sessions_.Use("a", "m"));
  EXPECT_TRUE(sessions_.Use("b", "m"));
  sessions_.End("unknown");
  EXPECT_EQ(sessions_.size(), 1u);
}

TEST_F(LoginSessionsTest, NewMarkerEndsEveryEarlierLogin) {
  sessions_.Begin("a", "old");
  sessions_.Begin("b", "old");
  sessions_.Begin("c", "new");  // made after the change
  EXPECT_FALSE(sessions_.Use("a", "new"));
  // Both old logins are gone by now, although b has not been presented since the marker changed.
  EXPECT_EQ(sessions_.size(), 1u);
  EXPECT_FALSE(sessions_.Use("b", "new"));
  EXPECT_TRUE(sessions_.Use("c", "new"));
  // Going back to the old marker does not bring them back.
  EXPECT_FALSE(sessions_.Use("a", "old"));
}

TEST_F(LoginSessionsTest, FullStoreEndsExpiredThenLeastRecentlyUsed) {
  sessions_.SetOptions(Options(3));
  sessions_.Begin("a", "m");
  now_ += kMinute;
  sessions_.Begin("b", "m");
  now_ += kMinute;
  sessions_.Begin("c", "m");
  now_ += kMinute;
  ASSERT_TRUE(sessions_.Use("a", "m"));  // b is now the least recently used
  // Last uses are a at minute 3, b at minute 1 and c at minute 2, so the fourth login pushes out
  // b.
  sessions_.Begin("d", "m");
  EXPECT_EQ(sessions_.size(), 3u);
  EXPECT_FALSE(sessions_.Use("b", "m"));
  EXPECT_TRUE(sessions_.Use("a", "m"));
  EXPECT_TRUE(sessions_.Use("c", "m"));
  EXPECT_TRUE(sessions_.Use("d", "m"));

  // Expired logins make room before live ones.
  now_ += 29 * kMinute;
  ASSERT_TRUE(sessions_.Use("d", "m"));
  now_ += 2 * kMinute;  // a and c idle for 31 minutes, d for 2
  sessions_.Begin("e", "m");
  // Both expired logins went, not just the one whose place was needed; otherwise the size would be
  // 3.
  EXPECT_EQ(sessions_.size(), 2u);
  EXPECT_TRUE(sessions_.Use("d", "m"));
  EXPECT_TRUE(sessions_.Use("e", "m"));
}

TEST(LoginSessions, ManyThreadsStayWithinTheBound) {
  LoginSessions::Options options;
  options.max_logins = 50;
  LoginSessions sessions(options);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        std::string digest = std::to_string(t) + "-" + std::to_string(i);
        sessions.Begin(digest, "m");
        // The result is not checked, because other threads may already have pushed this digest
        // out: 1600 logins compete for 50 places.
        sessions.Use(digest, "m");
        if (i % 3 == 0) sessions.End(digest);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_LE(sessions.size(), 50u);
  sessions.Begin("after", "m");
  EXPECT_TRUE(sessions.Use("after", "m"));
  EXPECT_LE(sessions.size(), 50u);
}

}  // namespace
}  // namespace lawsearch::frame
