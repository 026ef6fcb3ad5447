// The tick source's side facing the rest of the platform.
#pragma once

#include "seam/host.h"

namespace ticks {

// Starts counting ticks from `origin`, with the system's (empty) handler on the tick.
void start(host::Micros origin_time);
// Calls the handler once for every tick due by `now` and not yet delivered.
void run_due(host::Micros now);
// When the next tick not yet delivered is due.
host::Micros next_due();
// Puts the system's handler back on the tick.
void restore_system_handler();

}  // namespace ticks
