// The tick source: its rate, its exactness over a long run, and its handler switching.
#include <cmath>
#include <cstdint>

#include "platform/dos.h"
#include "platform/ticks.h"
#include "scenario.h"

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

}  // namespace
