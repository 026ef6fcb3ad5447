// Games played from the menu by a script, as a player would: at a level chosen on the menu's
// difficulty row, clicks at uneven moments on the four windows (hits, misses, the smiling
// ZUNDIS), the help and the pause by their keys, and at the end a name typed, or ESC-Salir; or
// no click at all, the pointer moving all the time, until the game's time runs out.
#pragma once

#include "sim/machine.h"

struct Script {
  const char* name;
  int level_clicks;        // clicks on the difficulty row: 0 Novato, 1 Principiante, ...
  unsigned seed;           // of the clicks' moments and places
  bool help_and_pause;     // once, early in the game
  const char* player;      // the name typed; nullptr: the game is left by ESC at its half
  host::Micros esc_after;  // with no player: when ESC comes
};

// Plays the script on `m`, which runs the whole program from its start.
void play_script(sim::Machine& m, const Script& script);
// In a game: clicks at uneven moments (from `seed`) on the four windows until the game waits for
// a name or `limit` has passed.
void click_windows(sim::Machine& m, unsigned seed, host::Micros limit);

// The games kept as the suite's recorded replays (tests/replays).
extern const Script kRecordedGames[4];
