// The game's window: palette conversion into a streaming texture, the arrow pointer over it,
// nearest-neighbour whole-number scaling with black bars, paced presentation.
#include "screen.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace sdl {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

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

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "karomzun: cannot open the game's window: %s (%s)\n", what, SDL_GetError());
  std::fflush(nullptr);
  std::_Exit(1);
}

// Starts SDL's video on a real display. SDL would fall back to drivers that draw nowhere; those
// count only when asked for by name.
bool open_display() {
  const bool asked_for_driver = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!asked_for_driver && SDL_getenv("DISPLAY") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* nowhere : {"offscreen", "dummy", "evdev"}) {
    if (!asked_for_driver && SDL_strcmp(driver, nowhere) == 0) {
      SDL_SetError("only SDL's %s driver could start", nowhere);
      return false;
    }
  }
  return true;
}

void draw_arrow(std::uint32_t* pixels, int pitch, int x, int y) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    const int py = y + row;
    if (py < 0 || py >= gfx::kHeight) continue;
    auto* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(py) * pitch);
    for (int column = 0; column < static_cast<int>(kArrow[row].size()); ++column) {
      const int px = x + column;
      const char mark = kArrow[row][column];
      if (px < 0 || px >= gfx::kWidth || mark == ' ') continue;
      line[px] = mark == 'X' ? kPalette[0] : kPalette[15];
    }
  }
}

}  // namespace

Screen::Screen() {
  if (!open_display()) fail("no display");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Rect usable{0, 0, gfx::kWidth, gfx::kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = fitting_scale(usable.w, usable.h);
  window_ = SDL_CreateWindow("Karom Zundi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             gfx::kWidth * scale, gfx::kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) fail("no window");
  SDL_SetWindowMinimumSize(window_, gfx::kWidth, gfx::kHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) fail("no renderer");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               gfx::kWidth, gfx::kHeight);
  if (texture_ == nullptr) fail("no texture");
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refresh_ = 1'000'000 / mode.refresh_rate;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the arrow in the picture is the pointer
}

void Screen::offer(const host::Frame& frame, bool urgent, host::Micros now) {
  Shown wanted{frame.version, frame.pointer_shown, 0, 0};
  if (frame.pointer_shown) {
    wanted.pointer_x = frame.pointer_x;
    wanted.pointer_y = frame.pointer_y;
  }
  const bool changed = !converted_ || wanted != shown_;
  held_ = false;
  if (!changed && !stale_) return;
  if (!urgent && now - last_shown_at_ < refresh_) {
    held_ = true;
    return;
  }
  if (changed) {
    convert(frame);
    shown_ = wanted;
    converted_ = true;
  }
  show();
  last_shown_at_ = now;
}

host::Micros Screen::held_until() const {
  return held_ ? last_shown_at_ + refresh_ : std::numeric_limits<host::Micros>::max();
}

void Screen::redraw_later() { stale_ = true; }

Point Screen::picture_point(int x, int y) const { return to_picture(view(), x, y); }

void Screen::warp(int x, int y) {
  const Point at = to_window(view(), x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

void Screen::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

void Screen::convert(const host::Frame& frame) {
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) return;
  auto* pixels = static_cast<std::uint32_t*>(locked);
  for (int y = 0; y < gfx::kHeight; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint8_t* source = frame.pixels + static_cast<std::ptrdiff_t>(y) * gfx::kWidth;
    for (int x = 0; x < gfx::kWidth; ++x) line[x] = kPalette[source[x] & 15];
  }
  if (frame.pointer_shown) draw_arrow(pixels, pitch, frame.pointer_x, frame.pointer_y);
  SDL_UnlockTexture(texture_);
}

void Screen::show() {
  const View at = view();
  const SDL_Rect picture{at.left, at.top, gfx::kWidth * at.scale, gfx::kHeight * at.scale};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  SDL_RenderPresent(renderer_);
  stale_ = false;
}

View Screen::view() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return view_for(width, height);
}

}  // namespace sdl
