// The surface's state, shared by the files that draw on it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace gfx::surface {

struct State {
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  std::uint64_t version = 0;
  // For each row, the version that the picture takes once the drawing that last wrote the row
  // records its change.
  std::array<std::uint64_t, kHeight> row_versions{};
  int colour = 15;
  int fill_colour = 15;
  int fill_pattern = 1;
  int thickness = 1;
  int font = 0;
  int size = 1;
};

State& state();

// Where pixel (x, y) of the picture is stored.
inline std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
}

// Sets one pixel to the low four bits of `colour`; a pixel off the picture is skipped.
inline void plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  State& s = state();
  s.pixels[at(x, y)] = static_cast<std::uint8_t>(colour & 15);
  s.row_versions[static_cast<std::size_t>(y)] = s.version + 1;
}

// Fills row y from x0 to x1 (both included, either order), clipped.
void span(int x0, int x1, int y, int colour);

// Records that the picture changed; every drawing calls it once it has written its pixels.
inline void touch() { ++state().version; }

}  // namespace gfx::surface
