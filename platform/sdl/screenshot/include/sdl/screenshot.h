// The screenshot key's picture file.
#pragma once

#include <optional>
#include <string>

namespace sdl {

// Saves the game's picture as it is drawn (640x480, its 16 colours, no pointer) as
// karomzun-NNNN.png in the current folder, the game's data folder, numbered one past the
// highest there; never overwrites a file. Says on stdout which file it wrote and answers its
// name, or says on stderr why it could not and answers nothing.
std::optional<std::string> save_screenshot();

}  // namespace sdl
