// The game's window: the picture scaled by a whole number and letterboxed, with the pointer
// drawn over it, shown at most once per display refresh unless a wait is about to begin; only
// what changed is painted and sent to the display.
#pragma once

#include <string>
#include <vector>

#include "host_shared/picture.h"
#include "sdl/host.h"
#include "sdl/view.h"
#include "seam/host.h"

struct SDL_Window;
struct SDL_Surface;

namespace sdl {

// The window's name, which its title starts with.
inline constexpr const char* kWindowName = "Karom Zundi";

class Screen {
 public:
  // Opens the window, centred on the desktop at the scale asked for that fits its usable area.
  // Without a display: the error told by report_fatal() and the process ends with status 1.
  explicit Screen(const WindowStart& start);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Shows `frame` if it differs from what is shown: at once when `urgent`, otherwise once a
  // display refresh has passed since the last showing (a later offer shows it then).
  void offer(const host::Frame& frame, bool urgent, host::Micros now);
  // When a picture held back by offer() is due to be shown; none held: a time far ahead.
  host::Micros held_until() const;
  // Shows the picture held back, once it is due: for a caller that makes no further offer.
  void show_held(host::Micros now);
  // Called when the window was resized or uncovered: the next offer shows the picture again.
  void redraw_later();
  // The picture pixel under a window point.
  Point picture_point(int x, int y) const;
  // Puts the real pointer over picture pixel (x, y).
  void warp(int x, int y);
  // Between the window and the whole screen.
  void toggle_fullscreen();
  // The window's title.
  void set_title(const std::string& title);
  // The connection to the X server when the window is on one (input comes in on it), else -1.
  int x_connection() const;

 private:
  void show(const host::Frame& frame, const std::vector<host_shared::Area>& areas);
  View view() const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* painted_ = nullptr;   // the picture as shown, in screen pixels, at scale 1
  host_shared::ShownPicture shown_;  // what painted_ shows
  host::Micros refresh_ = 16'667;    // one display refresh
  host::Micros last_shown_at_ = -refresh_;
  bool stale_ = true;  // the whole window needs showing again
  bool held_ = false;  // offer() held a picture back
  host::Frame held_frame_{};
};

}  // namespace sdl
