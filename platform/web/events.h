// The page's keys and pointer turned into the player's input.
#pragma once

namespace web {

// Called when the host looks at the input: hands all the page's waiting input to the platform.
void take_events();

}  // namespace web
