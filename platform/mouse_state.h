// The mouse driver's side facing the rest of the platform.
#pragma once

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

// When a button let go of before its shortest press was over is released for the program's
// reads; host::kNever when none waits.
host::Micros next_release();

// The pointer went over picture pixel (x, y): it stands there, held within the driver's range.
void place(int x, int y);
// A button went down or up.
void set_button(input::Button which, bool down);

}  // namespace mouse
