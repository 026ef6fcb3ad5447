// The tick source: its rate, its exactness over a long run, and its handler switching.
#include <cmath>
#include <cstdint>

#include "platform/dos.h"
#include "platform/ticks.h"
#include "scenario.h"
#include "ticks/source.h"

namespace {

std::int64_t counted = 0;
void count_tick() { ++counted; }

class Ticks : public Scenario {};

TEST_F(Ticks, TheNineHundredTenthTickFallsAtFiftySeconds) {
  sim::Machine& m = start(idle_for_ever);
  ticks::setvect(count_tick);
  m.run_for(ms(49982));
  EXPECT_EQ(counted, 909);
  m.run_for(ms(1));
  EXPECT_EQ(counted, 910);
}

TEST_F(Ticks, StandStillWhileTheHandlerIsOffAndGoOnAfterwards) {
  sim::Machine& m = start(idle_for_ever);
  const ticks::Handler system = ticks::getvect();
  ticks::setvect(count_tick);
  m.run_for(seconds(10));
  const std::int64_t before = counted;
  ticks::setvect(system);
  m.run_for(seconds(20));
  EXPECT_EQ(counted, before);
  ticks::setvect(count_tick);
  m.run_for(seconds(10));
  // 40 s have passed, 20 of them counted: the hook counts at the same cadence as before.
  EXPECT_NEAR(static_cast<double>(counted), 20 * ticks::kHz, 1.0);
}

TEST_F(Ticks, KeepToTheClockOverTenMinutes) {
  sim::Machine& m = start(idle_for_ever, {.poll_step = 1000});
  ticks::setvect(count_tick);
  for (int minute = 1; minute <= 10; ++minute) {
    m.run_for(seconds(60));
    const double expected = static_cast<double>(m.time()) / 1e6 * ticks::kHz;
    EXPECT_NEAR(static_cast<double>(counted), expected, 1.0) << "after minute " << minute;
  }
}

TEST_F(Ticks, GoOnCountingThroughWaits) {
  sim::Machine& m = start([] {
    for (;;) dos::delay(2000);
  });
  ticks::setvect(count_tick);
  m.run_for(ms(6001));
  EXPECT_EQ(counted, 109);  // 6 s at 18.2065 Hz, counted when the third wait ends
}

// The moment a poll may rest until: the next tick falls due exactly then, not a microsecond
// earlier, whenever the count started.
TEST(NextTick, FallsDueAtTheMomentItNames) {
  for (const host::Micros origin : {0LL, 1234LL, 3'600'000'000LL}) {
    ticks::start(origin);
    for (const host::Micros after :
         {0LL, 1LL, 54'924LL, 54'925LL, 49'982'000LL, 86'400'000'000LL}) {
      ticks::run_due(origin + after);
      const host::Micros next = ticks::next_due();
      EXPECT_GT(next, origin + after);
      ticks::run_due(next - 1);
      EXPECT_EQ(ticks::next_due(), next) << "a tick came before " << next;
      ticks::run_due(next);
      EXPECT_GT(ticks::next_due(), next) << "no tick at " << next;
    }
  }
}

}  // namespace
