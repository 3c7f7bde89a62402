/*
 * Checks how long LoginThrottle holds back an address after failed logins. Begin returns 0 to
 * admit an attempt or the seconds still to wait, and an admitted attempt is closed by Finish with
 * its outcome or by Cancel. The time is an argument in milliseconds, so hours pass without
 * sleeping.
 */
#include "admin/login_throttle.h"

#include <gtest/gtest.h>

namespace lawsearch::admin {
namespace {

using TimePoint = LoginThrottle::TimePoint;
constexpr std::int64_t seconds(std::int64_t n) { return n * 1000; }

TEST(LoginThrottle, RefusalGrowsWithEveryFailureAndEndsOnSuccess) {
  LoginThrottle throttle;
  TimePoint t = 0;
  const std::string a = "10.0.0.1";
  long long expected[] = {1, 2, 4, 8, 16};
  for (long long wait : expected) {
    ASSERT_EQ(throttle.Begin(a, t), 0);
    throttle.Finish(a, false, t);
    EXPECT_EQ(throttle.Begin(a, t), wait);
    // One millisecond before the end the rest is rounded up to 1 second, never down to 0. These
    // refused calls do not count as failures, or the next wait would more than double.
    EXPECT_EQ(throttle.Begin(a, t + seconds(wait) - 1), 1);
    t += seconds(wait);
  }
  // Another address is not affected.
  EXPECT_EQ(throttle.Begin("10.0.0.2", t), 0);
  // Success clears the count.
  ASSERT_EQ(throttle.Begin(a, t), 0);
  throttle.Finish(a, true, t);
  ASSERT_EQ(throttle.Begin(a, t), 0);
  throttle.Finish(a, false, t);
  EXPECT_EQ(throttle.Begin(a, t), 1);
}

TEST(LoginThrottle, DelayIsCappedAndForgottenAfterQuiet) {
  LoginThrottle::Limits limits;
  limits.max_delay_ms = seconds(60);
  limits.forget_after_ms = seconds(3600);
  LoginThrottle throttle(limits);
  TimePoint t = 0;
  for (int i = 0; i < 40; ++i) {
    // 61 seconds outlast the 60-second cap, so each attempt is admitted; uncapped doubling would
    // reach 2^39 seconds.
    t += seconds(61);
    ASSERT_EQ(throttle.Begin("a", t), 0);
    throttle.Finish("a", false, t);
  }
  EXPECT_EQ(throttle.Begin("a", t), 60);
  t += seconds(3600);
  ASSERT_EQ(throttle.Begin("a", t), 0);
  throttle.Finish("a", false, t);
  EXPECT_EQ(throttle.Begin("a", t), 1);
}

TEST(LoginThrottle, OneAttemptPerAddressAtOnce) {
  LoginThrottle throttle;
  TimePoint t = 0;
  ASSERT_EQ(throttle.Begin("a", t), 0);
  EXPECT_GT(throttle.Begin("a", t), 0);
  // Cancel frees the address without recording a failure.
  throttle.Cancel("a");
  EXPECT_EQ(throttle.Begin("a", t), 0);
}

TEST(LoginThrottle, MemoryStaysBounded) {
  LoginThrottle::Limits limits;
  limits.max_addresses = 8;
  LoginThrottle throttle(limits);
  TimePoint t = 0;
  for (int i = 0; i < 100; ++i) {
    std::string a = "10.0.0." + std::to_string(i);
    ASSERT_EQ(throttle.Begin(a, t), 0) << a;
    throttle.Finish(a, false, t);
  }
  // The most recent failure is still remembered.
  EXPECT_GT(throttle.Begin("10.0.0.99", t), 0);
}

}  // namespace
}  // namespace lawsearch::admin
