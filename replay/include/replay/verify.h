// A replay verified: its game played again with the game's own code, on a clock of its own,
// with nothing shown and nothing saved.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "replay/file.h"

namespace replay {

struct Verdict {
  bool ok = false;
  std::string reason;  // when not ok: why, as a sentence for the player
  // When ok: the level the game was played at (15, 12, 9 or 6, as the menu sets it), its final
  // score, the name entered for it in the hall of fame (UTF-8; empty when it earned no place),
  // and a hash of its frames.
  int level = 0;
  int score = 0;
  std::string name;
  std::uint64_t frames = 0;
};

class Player;

// The replay in `bytes` when this build can play it: one of its own rules and of a level the
// game has.
std::variant<Replay, Refusal> playable(std::span<const std::uint8_t> bytes);

// The game of `replay` played on `player`, attached as the host, as the program plays it after
// its start-up, to its end. Once a process, as below.
Verdict play_back(const Replay& replay, Player& player);

// Plays the replay in `bytes` to its end. The game's state lives for the process, so a process
// verifies one replay and nothing else of the game runs in it before or after.
Verdict verify(std::span<const std::uint8_t> bytes);

// The lines that say a verified game: "level: N", "score: N", "name: X", "frames: HASH" (16
// hexadecimal digits), each ended by a newline.
std::string describe(const Verdict& verdict);

}  // namespace replay
