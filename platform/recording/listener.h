// The listener that input and the game's beginnings and ends go to, inside the platform.
#pragma once

#include "recording/recording.h"

namespace recording {

// The listener set by listen(); nullptr when none is.
Listener* listener();

}  // namespace recording
