// The browser host: the game on a canvas of its web page, with the page's keys and pointer,
// Web Audio for the speaker and the browser's storage for the files it saves.
#pragma once

#include <memory>

#include "seam/host.h"

namespace web {

// Takes the page's canvas and input, puts the saved files back into the game's working folder
// and makes it the current directory, and answers the host to attach. Sound starts with the
// player's first key or click; without storage the files last for the visit only.
std::unique_ptr<host::Host> open_host();

}  // namespace web
