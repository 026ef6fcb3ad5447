// The picture as 32-bit pixels for a real host's screen: palette colours, the arrow pointer on top.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "seam/framebuffer.h"
#include "seam/host.h"

namespace host_shared {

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

// A rectangle of the picture: columns left to right - 1, rows top to bottom - 1.
struct Area {
  int left;
  int top;
  int right;
  int bottom;

  bool operator==(const Area&) const = default;
};

inline constexpr Area kWholePicture{0, 0, gfx::kWidth, gfx::kHeight};

// What the arrow covers with its tip on picture pixel (x, y), cut to the picture (it may be
// empty).
Area pointer_area(int x, int y);

// Called when a host turns a frame into screen pixels: writes the pixels of `area` of the
// 640x480 picture into `out` (pixel 0, 0 of the picture; rows `stride` pixels apart), each in
// its colour, with the arrow over them when the pointer shows.
void paint(const host::Frame& frame, const Colours& colours, std::uint32_t* out, int stride,
           const Area& area = kWholePicture);

// Where two 640x480 pictures differ: bands of rows, each as wide as its changes, top to bottom;
// none when they are alike. With `row_versions` (one a row), the rows whose version is at most
// `since` are known to be alike and are not compared.
std::vector<Area> changed_areas(const std::uint8_t* before, const std::uint8_t* after,
                                const std::uint64_t* row_versions = nullptr,
                                std::uint64_t since = 0);

// What a screen shows, kept to find what a later frame changes of it.
class ShownPicture {
 public:
  // True when nothing is shown yet or `frame` looks other than what is.
  bool differs(const host::Frame& frame) const;
  // Called when `frame` is to be shown: answers the areas of it that differ from what is shown
  // (changed pixels, and the arrow where it was and where it is, one box when the two overlap;
  // the whole picture when nothing is shown yet), none of them empty, and keeps what they show.
  // Of a frame with its rows' versions only the rows changed since the version shown are
  // compared.
  std::vector<Area> take(const host::Frame& frame);

 private:
  std::vector<Area> changes(const host::Frame& frame) const;

  std::vector<std::uint8_t> pixels_;  // the palette indices shown; none before the first frame
  Look look_;
};

}  // namespace host_shared
