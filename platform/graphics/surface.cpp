// The surface's state, its styles, and the rectangular operations.
#include "graphics/surface.h"

#include <algorithm>

#include "graphics/fonts.h"
#include "seam/framebuffer.h"

namespace gfx {
namespace surface {

// The one State, built on the first call, that the drawing and reading functions here all go
// through. Its pixels and row versions are arrays inside it, so the pointers from pixels() and
// row_versions() stay good when initgraph assigns a fresh State over it.
State& state() {
  static State s;
  return s;
}

void span(int x0, int x1, int y, int colour) {
  if (y < 0 || y >= kHeight) return;
  if (x0 > x1) std::swap(x0, x1);
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kWidth - 1);
  if (x0 > x1) return;
  State& s = state();
  auto* row = s.pixels.data() + at(0, y);
  std::fill(row + x0, row + x1 + 1, static_cast<std::uint8_t>(colour & 15));
  // The stamp runs one ahead because touch() raises the version only after the pixels are written:
  // at version 7 the row gets 8, and touch() then makes the picture 8.
  s.row_versions[static_cast<std::size_t>(y)] = s.version + 1;
}

}  // namespace surface

using surface::state;

void initgraph(int* /*driver*/, int* /*mode*/, const char* /*path*/) {
  fonts::load();
  // This also sets the version back to 0, and touch() makes it 1, so a reader can see the version
  // go down.
  state() = surface::State{};
  surface::touch();
}

void closegraph() {}

void setcolor(int colour) { state().colour = colour & 15; }

void setfillstyle(int pattern, int colour) {
  state().fill_pattern = pattern;
  state().fill_colour = colour & 15;
}

void setlinestyle(int /*style*/, unsigned /*pattern*/, int thickness) {
  state().thickness = thickness >= 3 ? 3 : 1;
}

void bar(int left, int top, int right, int bottom) {
  if (top > bottom) std::swap(top, bottom);
  top = std::max(top, 0);
  bottom = std::min(bottom, kHeight - 1);
  for (int y = top; y <= bottom; ++y) surface::span(left, right, y, state().fill_colour);
  surface::touch();
}

void putpixel(int x, int y, int colour) {
  surface::plot(x, y, colour);
  surface::touch();
}

int getpixel(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return state().pixels[surface::at(x, y)];
}

const std::uint8_t* pixels() { return state().pixels.data(); }

std::uint64_t version() { return state().version; }

const std::uint64_t* row_versions() { return state().row_versions.data(); }

}  // namespace gfx
