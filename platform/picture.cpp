// The picture as 32-bit pixels for a real host's screen: palette colours, the arrow pointer on top.
#include "picture.h"

#include <string_view>

namespace hosts {
namespace {

// The classic arrow, its tip on the pointer's pixel: X black outline, o white body.
// clang-format off
constexpr std::array<std::string_view, 19> kArrow = {
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooXXXXX",
    "XooXooX",
    "XoX XooX",
    "XX  XooX",
    "X    XooX",
    "     XooX",
    "      XooX",
    "      XooX",
    "       XX",
};
// clang-format on

void draw_arrow(const Colours& colours, std::uint32_t* out, int stride, int x, int y) {
  for (std::size_t row = 0; row < kArrow.size(); ++row) {
    const int py = y + static_cast<int>(row);
    if (py < 0 || py >= gfx::kHeight) continue;
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(py) * stride;
    for (std::size_t column = 0; column < kArrow[row].size(); ++column) {
      const int px = x + static_cast<int>(column);
      const char mark = kArrow[row][column];
      if (px < 0 || px >= gfx::kWidth || mark == ' ') continue;
      line[px] = mark == 'X' ? colours[0] : colours[15];
    }
  }
}

}  // namespace

void paint(const host::Frame& frame, const Colours& colours, std::uint32_t* out, int stride) {
  for (int y = 0; y < gfx::kHeight; ++y) {
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * stride;
    const std::uint8_t* source = frame.pixels + static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
    for (int x = 0; x < gfx::kWidth; ++x) line[x] = colours[source[x] & 15];
  }
  if (frame.pointer_shown) draw_arrow(colours, out, stride, frame.pointer_x, frame.pointer_y);
}

}  // namespace hosts
