// The game's window: the changed areas of the picture in its colours with the arrow over them,
// scaled by a whole number into the window's own pixels (black bars around), paced showing.
#include "screen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host_shared/picture.h"
#include "icon.h"

namespace sdl {
namespace {

[[noreturn]] void fail(const char* what) {
  report_fatal(std::string("karomzun: cannot open the game's window: ") + what + " (" +
               SDL_GetError() + ")");
  std::fflush(nullptr);
  std::_Exit(1);
}

// One try of the video: true when it started on a driver that shows the window.
bool open_video(bool asked_for_driver) {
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

constexpr int kDisplayTries = 5;
constexpr Uint32 kDisplayPause = 200;  // ms: all the tries within a second

// The display that the environment names, for the message when it cannot be reached.
std::string display_name() {
  std::string name;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const char* value = SDL_getenv(variable)) {
      name += std::string(name.empty() ? "" : " or ") + variable + "=" + value;
    }
  }
  return name;
}

// Starts SDL's video on a real display. SDL would fall back to drivers that draw nowhere; those
// count only when asked for by name. A display server under load now and then refuses a
// connection, so a refused one is tried again a few times within a second.
bool open_display() {
  const bool asked_for_driver = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!asked_for_driver && SDL_getenv("DISPLAY") == nullptr &&
      SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
  for (int attempt = 1;; ++attempt) {
    if (open_video(asked_for_driver)) return true;
    if (attempt == kDisplayTries) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(kDisplayPause);
  }
}

}  // namespace

Screen::Screen(const WindowStart& start) {
  if (!open_display()) {
    const std::string display = display_name();
    fail(display.empty() ? "no display" : ("no display at " + display).c_str());
  }
  // On X the window's pixels go to the server through shared memory, only the rectangles that
  // changed; SDL would otherwise send all of them through a GL texture every time.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Rect usable{0, 0, gfx::kWidth, gfx::kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int fits = fitting_scale(usable.w, usable.h);
  const int scale = start.scale > 0 ? std::min(start.scale, fits) : fits;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kWindowName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             gfx::kWidth * scale, gfx::kHeight * scale, flags);
  if (window_ == nullptr) fail("no window");
  set_icon(window_);
  SDL_SetWindowMinimumSize(window_, gfx::kWidth, gfx::kHeight);
  if (SDL_GetWindowSurface(window_) == nullptr) fail("no surface to draw on");
  painted_ =
      SDL_CreateRGBSurfaceWithFormat(0, gfx::kWidth, gfx::kHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (painted_ == nullptr) fail("no memory for the picture");
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refresh_ = 1'000'000 / mode.refresh_rate;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the arrow in the picture is the pointer
}

void Screen::offer(const host::Frame& frame, bool urgent, host::Micros now) {
  held_ = false;
  if (!shown_.differs(frame) && !stale_) return;
  if (!urgent && now - last_shown_at_ < refresh_) {
    held_ = true;
    held_frame_ = frame;
    return;
  }
  show(frame, shown_.take(frame));
  last_shown_at_ = now;
}

host::Micros Screen::held_until() const { return held_ ? last_shown_at_ + refresh_ : host::kNever; }

void Screen::show_held(host::Micros now) {
  if (held_ && now >= held_until()) offer(held_frame_, true, now);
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

void Screen::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Paints `areas` of the picture, then scales them into the window and sends them to the
// display; a stale window is cleared and sent whole.
void Screen::show(const host::Frame& frame, const std::vector<host_shared::Area>& areas) {
  auto* pixels = static_cast<std::uint32_t*>(painted_->pixels);
  const int stride = painted_->pitch / static_cast<int>(sizeof(std::uint32_t));
  for (const host_shared::Area& area : areas)
    host_shared::paint(frame, host_shared::kArgb, pixels, stride, area);

  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window == nullptr) return;
  const View at = view_for(window->w, window->h);
  const auto scaled = [&at](const host_shared::Area& area) {
    return SDL_Rect{at.left + area.left * at.scale, at.top + area.top * at.scale,
                    (area.right - area.left) * at.scale, (area.bottom - area.top) * at.scale};
  };
  const auto blit = [&](const host_shared::Area& area) {
    SDL_Rect from{area.left, area.top, area.right - area.left, area.bottom - area.top};
    SDL_Rect to = scaled(area);
    SDL_BlitScaled(painted_, &from, window, &to);
  };
  if (stale_) {
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    blit(host_shared::kWholePicture);
    SDL_UpdateWindowSurface(window_);
    stale_ = false;
    return;
  }
  std::vector<SDL_Rect> sent;
  for (const host_shared::Area& area : areas) {
    blit(area);
    sent.push_back(scaled(area));
  }
  if (!sent.empty())
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
}

int Screen::x_connection() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return -1;
  }
  return ConnectionNumber(info.info.x11.display);
}

View Screen::view() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return view_for(width, height);
}

}  // namespace sdl
