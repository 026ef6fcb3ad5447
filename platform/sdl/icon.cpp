// The game's icon in its window: the 32 x 32 drawing of packaging/karomzun.svg, the menus' icon,
// pixel for pixel in the game's colours (a window test compares the two).
#include "icon.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "host_shared/picture.h"

namespace sdl {
namespace {

constexpr std::size_t kSide = 32;

// A letter a pixel: c light cyan, k black, m light magenta, r light red.
constexpr std::array<std::string_view, kSide> kDrawing = {
    "cccccccccccccccccccccccccccccccc", "cccccccccccccccccccccccccccccccc",
    "ccccccccccccckkkkkkccccccccccccc", "ccccccccccccckkkkkkccccccccccccc",
    "ccccccccccccckkkkkkccccccccccccc", "ccccccccccccckkkkkkccccccccccccc",
    "cccccccccckkkkkkkkkkkkcccccccccc", "cccccccccccccrrrrrrccccccccccccc",
    "cccccccccccccrrrrrrccccccccccccc", "cccccccccccccrkrrkrccccccccccccc",
    "cccccccccccccrrrrrrccccccccccccc", "cccccccccccccrrrrrrccccccccccccc",
    "ccccccccccccckrrrrkccccccccccccc", "cccccccccccccrkkkkrccccccccccccc",
    "cccccccccccmmrrrrrrmmccccccccccc", "ccccccccccmmmrrrrrrmmmcccccccccc",
    "ccccccccccmmmrrrrrrmmmcccccccccc", "cccccccccmmmmmmmkmmmmmcccccccccc",
    "cccccccccmmmmmmmkmmmmmmccccccccc", "cccccccccmmmmmmmkmmmmmmccccccccc",
    "ccccccccmmmmmmmmkmmmmmmmcccccccc", "ccccccccmmmmmmmmkmmmmmmmcccccccc",
    "cccccccmmmmmmmmmkmmmmmmmmccccccc", "cccccccmmmmmmmmmkmmmmmmmmccccccc",
    "ccccccmmmmmmmmmmkmmmmmmmmccccccc", "ccccccmmmmmmmmmmkmmmmmmmmmcccccc",
    "ccccccmmmmmmmmmmkmmmmmmmmmcccccc", "cccccmmmmmmmmmmmmmmmmmmmmmmccccc",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};

constexpr std::uint32_t colour_of(char letter) {
  switch (letter) {
    case 'c': return host_shared::kArgb[11];
    case 'm': return host_shared::kArgb[13];
    case 'r': return host_shared::kArgb[12];
    default: return host_shared::kArgb[0];
  }
}

}  // namespace

void set_icon(SDL_Window* window) {
  std::array<std::uint32_t, kSide * kSide> pixels{};
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) pixels[y * kSide + x] = colour_of(kDrawing[y][x]);
  }
  constexpr int kPixels = static_cast<int>(kSide);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kPixels, kPixels, 32,
                                                         kPixels * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace sdl
