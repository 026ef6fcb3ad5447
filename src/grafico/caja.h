// What the scene and the menu screen build their boxes with.
#pragma once

#include "platform/graphics.h"

// A filled box outlined in the drawing colour, both on the same corners.
inline void caja(int left, int top, int right, int bottom) {
  gfx::bar(left, top, right, bottom);
  gfx::rectangle(left, top, right, bottom);
}
