// The screenshot key's picture file.
#pragma once

namespace sdl {

// Saves the game's picture as it is drawn (640x480, its 16 colours, no pointer) as the first
// free karomzun-NNNN.png of the current folder, the game's data folder; never overwrites a
// file. Says on stdout which file it wrote, or on stderr why it could not.
void save_screenshot();

}  // namespace sdl
