// The recording host.
#include "replay/recorder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "replay/rules.h"

namespace replay {
namespace {

// Steps take a few bytes each: this many stay well within the largest replay.
constexpr std::size_t kMaxSteps = kMaxBytes / 8;
constexpr host::Micros kMaxClockStep = std::numeric_limits<std::int32_t>::max();

}  // namespace

Recorder::Recorder(host::Host& inner, std::function<void(const Replay&)> keep,
                   std::function<void()> between_games)
    : inner_(inner),
      keep_(std::move(keep)),
      between_games_(std::move(between_games)),
      clock_(inner.now()) {}

std::int64_t Recorder::wall_clock() {
  return recording_ ? replay_.start.seed : inner_.wall_clock();
}

// A game's replay is kept once the game has saved its entry and asks the machine again: it must
// never take the place that the hall of fame's save needs.
void Recorder::keep_finished() {
  if (!finished_) return;
  const Replay game = std::move(*finished_);
  finished_.reset();
  keep_(game);
}

// What comes before each turn: the finished game kept, then, out of a game, the caller's look.
void Recorder::before_turn() {
  keep_finished();
  if (!in_game_ && between_games_) between_games_();
}

// A rest that ends at the next change ends when the real clock reaches it, as the game's clock
// moves on then; a shorter one (the game may be busy) is as long on the real clock. A rest past
// the next change (a tick that no handler of the game counts) brings the game's clock to the real
// one as it ends, all in one step.
void Recorder::poll(host::Micros calm_until) {
  before_turn();
  const host::Micros next = recording::next_change(clock_);
  const bool busy = calm_until < next;
  in_turn_ = true;
  inner_.poll(busy ? inner_.now() + (calm_until - clock_) : calm_until);
  in_turn_ = false;
  // The input just taken in may have changed when the next change comes.
  const host::Micros change = recording::next_change(clock_);
  if (change <= inner_.now()) {
    if (calm_until > next) {
      catch_up();
    } else {
      clock_ = std::max(clock_, change);
      if (recording_) replay_.steps.push_back({turn_, Kind::Advance, 0, 0});
    }
  }
  end_turn();
}

// The wait lasts as long on the real clock as the game asked for on its own.
void Recorder::sleep_until(host::Micros deadline) {
  before_turn();
  in_turn_ = true;
  inner_.sleep_until(deadline + (inner_.now() - clock_));
  in_turn_ = false;
  clock_ = std::max(clock_, deadline);
  end_turn();
}

// A tone keeps its place on the real clock: the game's clock may stand behind it.
void Recorder::speaker(host::Micros at, int hz) {
  inner_.speaker(at + (inner_.now() - clock_), hz);
}

void Recorder::exit(int status) {
  keep_finished();
  inner_.exit(status);
  std::abort();  // a host's exit() does not come back
}

// The game's clock moves on to the real clock's time at once.
void Recorder::catch_up() {
  if (inner_.now() <= clock_) return;
  const host::Micros step = std::min<host::Micros>(inner_.now() - clock_, kMaxClockStep);
  clock_ += step;
  if (recording_) replay_.steps.push_back({turn_, Kind::Clock, static_cast<std::int32_t>(step), 0});
}

// A game longer than a replay may hold is no longer recorded; it plays on all the same.
void Recorder::end_turn() {
  if (!recording_) return;
  frames_.after_turn(turn_, clock_);
  ++turn_;
  if (turn_ >= kMaxTurns || clock_ - start_clock_ > kMaxMicros ||
      replay_.steps.size() > kMaxSteps) {
    recording_ = false;
  }
}

// A button's change comes at the real clock's time: the game's reads of the button measure its
// shortest press from there, as they would without the recording.
bool Recorder::heard(const recording::Input& input) {
  if (!in_turn_) return false;
  if (input.kind == Kind::Button) catch_up();
  if (!recording_) return false;
  Step step{turn_, input.kind, input.a, input.b};
  if (input.kind == Kind::Move) {
    step.a = input.a - pointer_x_;
    step.b = input.b - pointer_y_;
    pointer_x_ = input.a;
    pointer_y_ = input.b;
  }
  replay_.steps.push_back(step);
  return false;
}

void Recorder::game_begins(int level, std::span<const record::Row> table,
                           const record::Carried& carried) {
  replay_ = Replay{kRules, recording::capture(clock_), {}, {}};
  replay_.start.level = level;
  replay_.start.seed = inner_.wall_clock();
  for (std::size_t i = 0; i < replay_.start.table.size() && i < table.size(); ++i) {
    replay_.start.table[i] = {table[i].name, static_cast<std::int16_t>(table[i].score)};
  }
  replay_.start.backdrop_phase = carried.backdrop_phase;
  replay_.start.notice = carried.notice == nullptr ? "" : carried.notice;
  pointer_x_ = replay_.start.mouse.x;
  pointer_y_ = replay_.start.mouse.y;
  turn_ = 0;
  start_clock_ = clock_;
  frames_ = {};
  recording_ = true;
  in_game_ = true;
}

void Recorder::game_ends(int score, std::string_view name) {
  in_game_ = false;
  if (!recording_) return;
  recording_ = false;
  replay_.outcome = {turn_, score, std::string(name), frames_.value()};
  finished_ = std::move(replay_);
}

}  // namespace replay
