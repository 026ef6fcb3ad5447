// The server's pieces that need no server process: the limit on submissions, the tables kept
// for a moment, and the verifier pool's verdicts on verifiers that misbehave.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tables.h"
#include "throttle.h"
#include "verifier.h"

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The times are passed in, so nothing here waits. Three a minute is a token every 20 s: 10 s
// brings back half of one, 21 s slightly more than one.
TEST(Throttle, LetsEachAddressSendItsShareAMinute) {
  world::Throttle throttle(3);
  const auto start = world::Throttle::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(throttle.admit("192.0.2.1", start)) << i;
  EXPECT_FALSE(throttle.admit("192.0.2.1", start)) << "a fourth at once";
  EXPECT_TRUE(throttle.admit("192.0.2.2", start)) << "another address is not held back";
  EXPECT_FALSE(throttle.admit("192.0.2.1", start + seconds(10))) << "half a token back";
  EXPECT_TRUE(throttle.admit("192.0.2.1", start + seconds(21))) << "a token back in 20 s";
  // The admission just before spent the token, leaving about a twentieth.
  EXPECT_FALSE(throttle.admit("192.0.2.1", start + seconds(21)));
}

// The count is checked after a sending by a third address, which is itself remembered.
TEST(Throttle, ForgetsAnAddressTenMinutesAfterItsLastSending) {
  world::Throttle throttle(3);
  const auto start = world::Throttle::Clock::now();
  throttle.admit("192.0.2.1", start);
  throttle.admit("192.0.2.2", start + minutes(5));
  EXPECT_EQ(throttle.remembered(), 2U);
  // By now the first address has been idle for 11 minutes and the second for 6, so the second and
  // third remain.
  throttle.admit("192.0.2.3", start + minutes(11));
  EXPECT_EQ(throttle.remembered(), 2U) << "the first forgotten";
  // Both are long idle at minute 60; the third counts again only because it sends now.
  throttle.admit("192.0.2.3", start + minutes(60));
  EXPECT_EQ(throttle.remembered(), 1U);
}

TEST(Throttle, WithoutALimitAdmitsAllAndRemembersNothing) {
  world::Throttle throttle(0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(throttle.admit("192.0.2.1"));
  EXPECT_EQ(throttle.remembered(), 0U);
}

// The builder puts its running count after the #, so the text itself tells a kept table from one
// built again.
TEST(Tables, BuildsATableAgainWhenStaleOrForgotten) {
  int built = 0;
  world::Tables tables(
      [&built](int level, std::int64_t since) {
        ++built;
        return std::to_string(level) + "/" + std::to_string(since) + "#" + std::to_string(built);
      },
      std::chrono::hours(1));
  // With an hour to live, no table goes stale during the test; only forget() can bring about a
  // rebuild.
  EXPECT_EQ(*tables.answer(9, 0), "9/0#1");
  EXPECT_EQ(*tables.answer(9, 0), "9/0#1") << "kept while fresh";
  EXPECT_EQ(*tables.answer(9, 100), "9/100#2") << "another period is another table";
  EXPECT_EQ(*tables.answer(6, 0), "6/0#3");
  tables.forget();
  // Three tables were built before, so building this one again gives #4.
  EXPECT_EQ(*tables.answer(9, 0), "9/0#4") << "an entry kept here shows at once";

  world::Tables stale([&built](int, std::int64_t) { return std::to_string(++built); },
                      std::chrono::seconds(0));
  // With no time to live each call builds anew. The two calls may run in either order, since only
  // a difference is asked for.
  EXPECT_NE(*stale.answer(9, 0), *stale.answer(9, 0));
}

// Each way a verifier can end that is not the game's own verdict, with its own reason. The shell
// stands for the verifier: it runs the replay's file as its script.
TEST(Verifier, TellsWhyAVerifierWasStopped) {
  struct Case {
    const char* script;
    world::Verdict::Outcome outcome;
    std::string why;
  };
  // The first script burns processor time while the second only sleeps, so they meet different
  // limits and get different outcomes. In the fourth, the program's name before the message is not
  // part of the reason.
  const Case cases[] = {
      {"while :; do :; done", world::Verdict::Outcome::Refused,
       "the replay plays for longer than a game can"},
      {"exec sleep 60", world::Verdict::Outcome::Failed, "the verifier gave no answer within 4 s"},
      {"exec yes", world::Verdict::Outcome::Failed, "the verifier's report is longer than 64 KB"},
      {"echo 'karomzun-verify: the replay is cut short'; exit 1", world::Verdict::Outcome::Refused,
       "the replay is cut short"},
      {"kill -SEGV $$", world::Verdict::Outcome::Failed, "the verifier ended abnormally: "},
  };
  world::Verifier verifier("/bin/sh", 1, 1);
  for (const Case& c : cases) {
    const world::Verdict verdict = verifier.verify(c.script);
    EXPECT_EQ(verdict.outcome, c.outcome) << c.script;
    // Only the start is compared, because the last case's reason goes on after its colon.
    EXPECT_TRUE(verdict.why.starts_with(c.why)) << c.script << ": " << verdict.why;
  }
}

}  // namespace
