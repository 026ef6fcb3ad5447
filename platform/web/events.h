// The page's keys and pointer turned into the player's input.
#pragma once

namespace web {

// Called on every poll and wait: hands the page's waiting input to the platform, up to and
// including a button going down; what came after it waits for the next call, so that the
// program sees the button down even when its release came at once.
void take_events();

}  // namespace web
