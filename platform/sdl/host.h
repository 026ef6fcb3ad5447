// The real host: the game's window, keyboard, mouse and speaker, on SDL2.
#pragma once

#include <memory>

#include "platform/host.h"

namespace sdl {

// Opens the window and the audio device and answers the host to attach. Without a display:
// one line on stderr and the process ends with status 1; without audio the game runs silent.
std::unique_ptr<host::Host> open_host();

}  // namespace sdl
