// Whether the player can see the game: the host's wish that a game in progress pause while they
// cannot (the page is hidden, the window minimised).
#pragma once

namespace sight {

// True once for each time the game went out of sight, as long as it still is: the game loop
// pauses on it as on its P key, and the player goes on with P.
bool pause_requested();
// The game loop stands paused and waits for P, or goes on: the host may say so outside the
// picture, so that a player back from elsewhere knows why nothing moves.
void set_paused(bool paused);

}  // namespace sight
