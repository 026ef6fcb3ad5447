// What recording a game and playing it again need of the platform below the seam: the input the
// hosts report, caught before the game sees it; the moments a game begins and ends; the state
// of the machine that the game can see; and a hash of what it shows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/record.h"
#include "replay/file.h"
#include "seam/host.h"

namespace recording {

// One report of input from a host.
struct Input {
  replay::Kind kind;  // any but Advance
  std::int32_t a = 0;
  std::int32_t b = 0;
};

class Listener {
 public:
  Listener() = default;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  virtual ~Listener() = default;

  // A host reported `input`. True when the listener takes it: the game then sees it only if
  // the listener delivers it.
  virtual bool heard(const Input& input) = 0;
  virtual void game_begins(int level, std::span<const record::Row> table,
                           const record::Carried& carried) = 0;
  virtual void game_ends(int score, std::string_view name) = 0;
};

// Sends every report of input and every beginning and end of a game to `listener` (none:
// nullptr) from now on.
void listen(Listener* listener);
// Hands `input` to the game as a host's report would, past the listener.
void deliver(const Input& input);

// The state that the game can see at `now`, with the level, the seed and the table left for
// the caller.
replay::Start capture(host::Micros now);
// Puts back the state captured in `start`, as at `now`.
void restore(const replay::Start& start, host::Micros now);

// The next moment after `now` at which a poll's answers change without input: a tick, or the end
// of a button's shortest press (one already past waits for the next read of the buttons).
host::Micros next_change(host::Micros now);

// A hash of the picture and the pointer at every turn at which a tick falls due.
class FrameHash {
 public:
  // Called after each turn, with the clock as the turn leaves it.
  void after_turn(std::uint64_t turn, host::Micros now);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
  std::uint64_t picture_version_ = 0;
  std::uint64_t picture_hash_ = 0;
  bool hashed_ = false;
};

}  // namespace recording
