// SDL's events turned into the player's input, and the window's own keys.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "screen.h"
#include "speaker.h"
#include "title.h"

namespace sdl {

// Hands one event to the platform's input (keys, typed text, pointer, buttons, quit); Alt+Enter
// and F11 switch `screen` to and from full screen instead, F12 saves a screenshot and says so in
// the window's `title`, window changes redraw it, and minimising it pauses a game in progress
// and mutes `speaker` (none when the game is muted) until the window is back. A file dropped on
// the window is kept in `dropped`, in place of one kept before.
void dispatch(const SDL_Event& event, Screen& screen, Title& title, Speaker* speaker,
              std::optional<std::string>& dropped);

}  // namespace sdl
