// SDL's events turned into the player's input, and the window's own keys.
#pragma once

#include <SDL.h>

#include "screen.h"

namespace sdl {

// Hands one event to the platform's input (keys, typed text, pointer, buttons, quit); Alt+Enter
// and F11 switch `screen` to and from full screen instead, F12 saves a screenshot, window
// changes redraw it, and minimising it pauses a game in progress.
void dispatch(const SDL_Event& event, Screen& screen);

}  // namespace sdl
