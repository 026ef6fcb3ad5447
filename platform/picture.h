// The picture as 32-bit pixels for a real host's screen: palette colours, the arrow pointer on top.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/host.h"

namespace hosts {

// The 16 colours in a screen's own pixel layout, by colour number.
using Colours = std::array<std::uint32_t, 16>;

// The palette as opaque 0xAARRGGBB words (SDL's ARGB8888).
inline constexpr Colours kArgb = [] {
  Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000U | gfx::kPalette[i];
  return colours;
}();

// The palette as the bytes R, G, B, A in memory of a little-endian machine (a canvas's pixels).
inline constexpr Colours kRgbaBytes = [] {
  Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t rgb = gfx::kPalette[i];
    colours[i] = 0xFF000000U | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16);
  }
  return colours;
}();

// What a screen shows of a frame: the picture's version and the pointer, placed only when it
// shows; two frames that look alike compare equal.
struct Look {
  std::uint64_t version = 0;
  bool pointer_shown = false;
  int pointer_x = 0;
  int pointer_y = 0;

  bool operator==(const Look&) const = default;
};

inline Look look_of(const host::Frame& frame) {
  return {frame.version, frame.pointer_shown, frame.pointer_shown ? frame.pointer_x : 0,
          frame.pointer_shown ? frame.pointer_y : 0};
}

// Called when a host turns a frame into screen pixels: writes the 640x480 picture into `out`,
// rows `stride` pixels apart, each pixel in its colour, with the arrow over it when the pointer
// shows.
void paint(const host::Frame& frame, const Colours& colours, std::uint32_t* out, int stride);

}  // namespace hosts
