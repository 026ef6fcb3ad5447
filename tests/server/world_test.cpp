// The server's pieces that need no process: the limit on submissions and the tables kept for a
// moment.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tables.h"
#include "throttle.h"

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(Throttle, LetsEachAddressSendItsShareAMinute) {
  world::Throttle throttle(3);
  const auto start = world::Throttle::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(throttle.admit("192.0.2.1", start)) << i;
  EXPECT_FALSE(throttle.admit("192.0.2.1", start)) << "a fourth at once";
  EXPECT_TRUE(throttle.admit("192.0.2.2", start)) << "another address is not held back";
  EXPECT_FALSE(throttle.admit("192.0.2.1", start + seconds(10))) << "half a token back";
  EXPECT_TRUE(throttle.admit("192.0.2.1", start + seconds(21))) << "a token back in 20 s";
  EXPECT_FALSE(throttle.admit("192.0.2.1", start + seconds(21)));
}

TEST(Throttle, ForgetsAnAddressTenMinutesAfterItsLastSending) {
  world::Throttle throttle(3);
  const auto start = world::Throttle::Clock::now();
  throttle.admit("192.0.2.1", start);
  throttle.admit("192.0.2.2", start + minutes(5));
  EXPECT_EQ(throttle.remembered(), 2U);
  throttle.admit("192.0.2.3", start + minutes(11));
  EXPECT_EQ(throttle.remembered(), 2U) << "the first forgotten";
  throttle.admit("192.0.2.3", start + minutes(60));
  EXPECT_EQ(throttle.remembered(), 1U);
}

TEST(Throttle, WithoutALimitAdmitsAllAndRemembersNothing) {
  world::Throttle throttle(0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(throttle.admit("192.0.2.1"));
  EXPECT_EQ(throttle.remembered(), 0U);
}

TEST(Tables, BuildsATableAgainWhenStaleOrForgotten) {
  int built = 0;
  world::Tables tables(
      [&built](int level, std::int64_t since) {
        ++built;
        return std::to_string(level) + "/" + std::to_string(since) + "#" + std::to_string(built);
      },
      std::chrono::hours(1));
  EXPECT_EQ(*tables.answer(9, 0), "9/0#1");
  EXPECT_EQ(*tables.answer(9, 0), "9/0#1") << "kept while fresh";
  EXPECT_EQ(*tables.answer(9, 100), "9/100#2") << "another period is another table";
  EXPECT_EQ(*tables.answer(6, 0), "6/0#3");
  tables.forget();
  EXPECT_EQ(*tables.answer(9, 0), "9/0#4") << "an entry kept here shows at once";

  world::Tables stale([&built](int, std::int64_t) { return std::to_string(++built); },
                      std::chrono::seconds(0));
  EXPECT_NE(*stale.answer(9, 0), *stale.answer(9, 0));
}

}  // namespace
