// SDL's events turned into the player's input, and the window's own keys.
#pragma once

#include <SDL.h>

#include "screen.h"
#include "speaker.h"
#include "title.h"

namespace sdl {

// Hands one event to the platform's input (keys, typed text, pointer, buttons, quit); Alt+Enter
// and F11 switch `screen` to and from full screen instead, F12 saves a screenshot and says so in
// the window's `title`, window changes redraw it, and minimising it pauses a game in progress
// and mutes `speaker` (none when the game is muted) until the window is back.
void dispatch(const SDL_Event& event, Screen& screen, Title& title, Speaker* speaker);

}  // namespace sdl
