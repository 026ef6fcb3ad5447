// Whether a change of the game's window takes the game out of the player's sight or brings it
// back.
#pragma once

#include <SDL.h>

namespace sdl {

enum class Sight { Unchanged, OutOfSight, InSight };

// Minimised, the window is out of sight; restored, resized or uncovered it is in sight again,
// and its picture must be drawn anew. Any other change (focus, moves, the pointer coming and
// going) leaves the sight as it was: a window behind another still shows the game.
inline Sight sight_after(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: return Sight::InSight;
    case SDL_WINDOWEVENT_MINIMIZED: return Sight::OutOfSight;
    default: return Sight::Unchanged;
  }
}

}  // namespace sdl
