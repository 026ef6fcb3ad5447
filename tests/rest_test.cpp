// Polls that rest until their answers could change, on a host that rests as the window's does:
// a loop of polls still sees every tick, a tap still reads down for exactly its shortest
// press, and the loop spends its time resting instead of polling.
#include <cstdint>
#include <vector>

#include "platform/dos.h"
#include "platform/mouse.h"
#include "platform/ticks.h"
#include "scenario.h"

namespace {

std::int64_t counted = 0;
void count_tick() { ++counted; }

// What the loop below saw.
struct Seen {
  std::vector<std::int64_t> ticks;         // the tick count each time it changed
  std::vector<host::Micros> late;          // how long after its moment each new tick was seen
  std::vector<host::Micros> down_changes;  // when the left button's reading changed
  std::int64_t passes = 0;
};
Seen seen;

host::Micros tick_moment(std::int64_t n) {
  // The n-th tick falls at n * 65536 / 1193182 s after the start, rounded up to the microsecond.
  return (n * 65536 * 1'000'000 + 1193182 - 1) / 1193182;
}

// The shape of the game's loops: several polls in a pass (two key tests, the tick count looked
// at after them, a pointer read), so that a tick may come two polls before it is looked at.
[[noreturn]] void watch() {
  ticks::setvect(count_tick);
  std::int64_t last_tick = 0;
  int last_down = 0;
  for (;;) {
    dos::kbhit();
    dos::kbhit();
    if (counted != last_tick) {
      last_tick = counted;
      seen.ticks.push_back(counted);
      seen.late.push_back(host::current().now() - tick_moment(counted));
    }
    mouse::Request request;
    request.ax = 3;
    mouse::driver(request);
    if ((request.bx & 1) != last_down) {
      last_down = request.bx & 1;
      seen.down_changes.push_back(host::current().now());
    }
    ++seen.passes;
  }
}

class Rest : public Scenario {};

TEST_F(Rest, ALoopOfPollsSeesEveryTickAtItsMomentWhileItRests) {
  sim::Machine& m = start(watch, {.rests = true});
  m.run_for(seconds(3));
  ASSERT_GE(seen.ticks.size(), 54U);
  for (std::size_t i = 0; i < seen.ticks.size(); ++i) {
    EXPECT_EQ(seen.ticks[i], static_cast<std::int64_t>(i) + 1) << "a tick went by unseen";
    // No later than the 2 ms that a poll of a busy loop has always rested, plus its own step.
    EXPECT_LE(seen.late[i], ms(2) + 100) << "tick " << seen.ticks[i];
  }
  // Polling without rest at 100 us a poll would make 15000 passes in 3 s.
  EXPECT_LT(seen.passes, 3000);
}

TEST_F(Rest, ATapReadsDownForItsShortestPressAndNoLonger) {
  sim::Machine& m = start(watch, {.rests = true});
  m.run_for(ms(1000));
  m.press();
  m.release();
  m.run_for(ms(200));
  ASSERT_EQ(seen.down_changes.size(), 2U);
  const host::Micros held = seen.down_changes[1] - seen.down_changes[0];
  EXPECT_GE(held, ms(40));
  EXPECT_LE(held, ms(41)) << "the release waited for something else than its own moment";
}

}  // namespace
