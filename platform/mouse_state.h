// The mouse driver's side facing the rest of the platform.
#pragma once

#include "replay/file.h"
#include "seam/host.h"
#include "seam/input.h"

namespace mouse {

struct Pointer {
  bool shown;
  int x;
  int y;

  bool operator==(const Pointer&) const = default;
};

// Where the pointer stands and whether the driver shows it.
Pointer pointer();

// Forgets the taps that no read saw, as the old driver, asked only for the buttons' state, never
// knew of them: called when a wait for a key ends, so that a click made while the program read
// only keys (the name entry) does not act on the screen that follows.
void forget_unseen_taps();

// When a button let go of before its shortest press was over is released for the program's
// reads; host::kNever when none waits.
host::Micros next_release();

// All that the driver holds, its times given as microseconds before `now`: what a recorded
// game finds at its start, and what its playback puts back.
replay::Mouse save(host::Micros now);
void restore(const replay::Mouse& saved, host::Micros now);

// The pointer went over picture pixel (x, y): it stands there, held within the driver's range.
void place(int x, int y);
// A button went down or up.
void set_button(input::Button which, bool down);

}  // namespace mouse
