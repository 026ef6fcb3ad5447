// Where a game begins and ends, told by the game so that the machine can record it and play it
// again: the machine sees the game's clock and input, but not its level or its end.
#pragma once

#include <span>

namespace record {

// A row of the hall of fame: the name in code page 437, ended by a 0.
struct Row {
  const char* name;
  int score;
};

// What the game keeps from one game to the next that a game shows: the phase of the hall of
// fame's backdrop, and the notice at its foot (nullptr: none).
struct Carried {
  int backdrop_phase;
  const char* notice;
};

// A game at `level` begins, against the hall of fame `table`, with `carried` from before it.
void game_begins(int level, std::span<const Row> table, const Carried& carried);
// The game has ended with `score`, and with the name entered in the hall of fame for it (empty
// when it earned no place); what follows (saving the entry) is no longer part of it.
void game_ends(int score, const char* name);

}  // namespace record
