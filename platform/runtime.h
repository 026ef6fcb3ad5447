// What every poll and every wait of the game does below the seam: input in, ticks counted,
// picture out, and the orderly end when the player closes the program.
#pragma once

#include "seam/host.h"

namespace runtime {

// One poll of the game (key test, pointer read).
void poll();
// One poll of a wait for a key, the game doing nothing else until it comes.
void poll_for_key();
// Called with every report of input: the game may be busy with it for a while.
void input_came();
// The player asked for the end: the next poll or wait ends the run as the game's exit does.
void request_quit();
// The player can no longer see the game, or can again; a game in progress is asked to pause each
// time it goes out of sight.
void set_hidden(bool hidden);
// Whether the game has been asked to pause and not yet looked.
bool pause_pending();
// Waits until `deadline`, showing the picture first.
void wait_until(host::Micros deadline);
// Called when the pointer has moved: during a wait, the picture is offered again.
void pointer_moved();
// Ends the program through the host.
[[noreturn]] void end(int status);

}  // namespace runtime
