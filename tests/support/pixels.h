// What the tests read of the sim host's picture, box by box.
#pragma once

#include <set>
#include <vector>

#include "platform/graphics.h"
#include "sim/machine.h"

// A box of the picture, both bounds included.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

inline constexpr Box kWholePicture{0, 0, gfx::kWidth - 1, gfx::kHeight - 1};

// The colours of `box`, row by row.
std::vector<int> pixels_in(const sim::Machine& m, Box box);
// How many pixels of `box` have `colour`.
int count_in(const sim::Machine& m, Box box, int colour);
// The colours that `box` shows.
std::set<int> colours_in(const sim::Machine& m, Box box);
