// The game's window: palette conversion into a streaming texture, the arrow pointer over it,
// nearest-neighbour whole-number scaling with black bars, paced presentation.
#include "screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "host.h"
#include "picture.h"

namespace sdl {
namespace {

[[noreturn]] void fail(const char* what) {
  report_fatal(std::string("karomzun: cannot open the game's window: ") + what + " (" +
               SDL_GetError() + ")");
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

}  // namespace

Screen::Screen(const WindowStart& start) {
  if (!open_display()) fail("no display");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Rect usable{0, 0, gfx::kWidth, gfx::kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int fits = fitting_scale(usable.w, usable.h);
  const int scale = start.scale > 0 ? std::min(start.scale, fits) : fits;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Karom Zundi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             gfx::kWidth * scale, gfx::kHeight * scale, flags);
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
  const hosts::Look wanted = hosts::look_of(frame);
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
  hosts::paint(frame, hosts::kArgb, static_cast<std::uint32_t*>(locked),
               pitch / static_cast<int>(sizeof(std::uint32_t)));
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
