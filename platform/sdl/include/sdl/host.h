// The real host: the game's window, keyboard, mouse and speaker, on SDL2.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "seam/host.h"

namespace sdl {

// How the window opens.
struct WindowStart {
  bool fullscreen = false;
  int scale = 0;  // the window's whole scale, at most the largest that fits; 0: that largest
};

// How the player asked the game to start.
struct Settings {
  WindowStart window;
  bool mute = false;  // no audio device: the speaker stays silent all run
};

// The window's host: the seam's host, and what only a window offers besides.
class Window : public host::Host {
 public:
  // The file last dropped on the window since the last call, if any (an earlier drop not yet
  // taken is forgotten).
  virtual std::optional<std::string> take_dropped() = 0;
  // Shows `notice` in the title for a moment, as a screenshot's sign is shown.
  virtual void flash(const std::string& notice) = 0;
};

// Opens the window and, unless muted, the audio device after the window's first picture, and
// answers the host to attach.
// Without a display: the error told as by report_fatal() and the process ends with status 1;
// without audio the game runs silent.
std::unique_ptr<Window> open_host(const Settings& settings = {});

// A fatal error: the line on stderr and, when stderr is not a terminal (a game started from
// the desktop's menu), in a message box too.
void report_fatal(const std::string& line);

// Asks the player `question` (UTF-8) in a message box ("Los mejores zundis del mundo") beside
// the game's picture, with the buttons "Sí" (Enter) and "No" (Escape); answers true for "Sí".
// Waits for the answer; false when no box can be shown.
bool ask(const std::string& question);

}  // namespace sdl
