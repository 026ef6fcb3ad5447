// The tick source's side facing the rest of the platform.
#pragma once

#include <cstdint>

#include "seam/host.h"

namespace ticks {

// Starts counting ticks from `origin`, with the system's (empty) handler on the tick.
void start(host::Micros origin_time);
// Calls the handler once for every tick due by `now` and not yet delivered.
void run_due(host::Micros now);
// When the next tick not yet delivered is due.
host::Micros next_due();
// When the next tick is due that a handler of the program's own will count; never while the
// system's handler is on the tick (what it is given changes nothing anyone reads).
host::Micros next_heard();
// Puts the system's handler back on the tick.
void restore_system_handler();

// How far the count has gone at a moment: microseconds since its origin, and ticks delivered.
struct Position {
  host::Micros elapsed;
  std::int64_t delivered;
};
Position position(host::Micros now);
// Goes on counting as from `position` at `now`, the handler staying on the tick.
void resume(const Position& position, host::Micros now);

}  // namespace ticks
