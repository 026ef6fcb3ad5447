// The window's icon.
#pragma once

struct SDL_Window;

namespace sdl {

// Gives the window the game's icon, which window managers show in its title and task bars.
void set_icon(SDL_Window* window);

}  // namespace sdl
