// A replay file: one game as the machine answered it, from its start to the end of its entry in
// the hall of fame. docs/replay-format.md describes the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace replay {

inline constexpr std::uint8_t kFormatVersion = 1;
// Whatever reads a replay refuses one longer than this, and one whose game would run longer.
inline constexpr std::size_t kMaxBytes = 1 << 20;
inline constexpr std::int64_t kMaxMicros = 3'600'000'000;  // an hour of the game's time
inline constexpr std::uint64_t kMaxTurns = 1ULL << 24;
// A game polls through a few hundred turns between ticks at most: a replay whose clock stands
// still for longer never plays on.
inline constexpr std::uint64_t kMaxStillTurns = 1ULL << 16;
inline constexpr int kRows = 10;
inline constexpr std::size_t kMaxNameLength = 10;
inline constexpr std::size_t kMaxKeys = 15;
inline constexpr std::size_t kMaxNoticeLength = 80;

// A row of the hall of fame as the game holds it: the name in code page 437.
struct Row {
  std::string name;
  std::int16_t score = 0;

  bool operator==(const Row&) const = default;
};

// The mouse driver.
struct Mouse {
  int x = 0;
  int y = 0;
  int min_x = 0;
  int max_x = 0;
  int min_y = 0;
  int max_y = 0;
  int show_count = 0;    // the pointer shows at 0
  int down = 0;          // buttons by bit: 1 left, 2 right
  int releases_due = 0;  // buttons let go of before their shortest press was over
  // For each button: how long before the start a read first saw it down (-1: none has), and
  // how long before the start it was let go of, in microseconds.
  std::array<std::int64_t, 2> first_seen_ago{-1, -1};
  std::array<std::int64_t, 2> released_ago{0, 0};

  bool operator==(const Mouse&) const = default;
};

// The drawing styles.
struct Styles {
  int colour = 15;
  int fill_colour = 15;
  int thickness = 1;
  int font = 0;
  int size = 1;

  bool operator==(const Styles&) const = default;
};

// What the machine held at the game's start that the game can see.
struct Start {
  int level = 0;
  std::int64_t seed = 0;  // the wall clock's answer, in seconds
  // The ticks: microseconds since they began to be counted, and how many have been delivered.
  std::int64_t ticks_elapsed = 0;
  std::int64_t ticks_delivered = 0;
  std::array<Row, kRows> table{};  // the hall of fame the game plays against
  Mouse mouse;
  // The keyboard buffer: each key's two codes, and the second code of a key half taken (-1).
  std::vector<std::array<std::uint8_t, 2>> keys;
  int pending_scan = -1;
  Styles styles;
  bool pause_wanted = false;  // the game went out of sight and has not looked since
  // What the game carried from the game before: the phase of the hall of fame's backdrop, and
  // the notice at its foot (code page 437; empty: none).
  int backdrop_phase = 0;
  std::string notice;

  bool operator==(const Start&) const = default;
};

// What happens at one turn (one poll or wait of the game, counted from 0 at the start).
enum class Kind : std::uint8_t {
  Advance = 0,  // the clock reaches the next moment at which a poll's answers change
  Move = 1,     // the pointer moves by (a, b)
  Button = 2,   // a: 0 left, 1 right; b: 1 down, 0 up
  Key = 3,      // a: the key without a character of its own (input::Key)
  Type = 4,     // a: the Unicode character typed
  Hidden = 5,   // a: 1 out of sight, 0 in sight again
  Quit = 6,     // the player closed the program
  Clock = 7,    // the clock moves on by a microseconds, to when the real clock stood at the
                // button's change that follows
};

struct Step {
  std::uint64_t turn = 0;
  Kind kind = Kind::Advance;
  std::int32_t a = 0;
  std::int32_t b = 0;

  bool operator==(const Step&) const = default;
};

// What the recording host saw at the end: the game ended at `turns`, with this score and this
// name entered (empty when the score earned no place), and this hash of its frames.
struct Outcome {
  std::uint64_t turns = 0;
  std::int32_t score = 0;
  std::string name;
  std::uint64_t frames = 0;

  bool operator==(const Outcome&) const = default;
};

struct Replay {
  std::uint64_t rules = 0;  // the identity of the rules of the build that recorded it
  Start start;
  std::vector<Step> steps;  // in order of turn; a turn's Advance comes after its input
  Outcome outcome;

  bool operator==(const Replay&) const = default;
};

// The file's bytes.
std::vector<std::uint8_t> encode(const Replay& replay);

// The replay in `bytes`, or why they are not one: a sentence for the player.
struct Refusal {
  std::string reason;
};
std::variant<Replay, Refusal> decode(std::span<const std::uint8_t> bytes);

}  // namespace replay
