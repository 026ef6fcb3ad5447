// What every poll and every wait of the game does below the seam: input in, ticks counted,
// picture out, and the orderly end when the player closes the program.
#pragma once

#include "platform/host.h"

namespace runtime {

// One poll of the game (key test, pointer read).
void poll();
// Called with every report of input: the game may be busy with it for a while.
void input_came();
// Waits until `deadline`, showing the picture first.
void wait_until(host::Micros deadline);
// Ends the program through the host.
[[noreturn]] void end(int status);

}  // namespace runtime
