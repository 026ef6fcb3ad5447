// The mouse driver's side facing the rest of the platform.
#pragma once

namespace mouse {

struct Pointer {
  bool shown;
  int x;
  int y;
};

// Where the pointer stands and whether the driver shows it.
Pointer pointer();

}  // namespace mouse
