// Where the 640x480 picture sits in the window: the largest whole scale that fits, centred, and
// the mapping between window points and picture pixels.
#pragma once

#include <algorithm>

#include "platform/graphics.h"

namespace sdl {

struct Point {
  int x;
  int y;

  bool operator==(const Point&) const = default;
};

struct View {
  int scale;
  int left;  // window x of the picture's left edge
  int top;   // window y of the picture's top edge

  bool operator==(const View&) const = default;
};

// The largest whole multiple of the picture that fits in `width` x `height`; at least 1.
constexpr int fitting_scale(int width, int height) {
  return std::max(1, std::min(width / gfx::kWidth, height / gfx::kHeight));
}

// The picture at its fitting scale, centred in a window of `width` x `height` (black bars around).
constexpr View view_for(int width, int height) {
  const int scale = fitting_scale(width, height);
  return {scale, (width - gfx::kWidth * scale) / 2, (height - gfx::kHeight * scale) / 2};
}

// The picture pixel under window point (x, y); outside the picture it lies off its bounds.
constexpr Point to_picture(const View& view, int x, int y) {
  const auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return {floor_div(x - view.left, view.scale), floor_div(y - view.top, view.scale)};
}

// The window point at the centre of picture pixel (x, y).
constexpr Point to_window(const View& view, int x, int y) {
  return {view.left + x * view.scale + view.scale / 2, view.top + y * view.scale + view.scale / 2};
}

}  // namespace sdl
