// The playback host.
#include "replay/player.h"

#include <algorithm>
#include <cstdlib>

namespace replay {

// Plays a recorded game back in the host's place: once the game has begun, each poll or sleep is
// one turn, whose recorded steps move the clock or are delivered as input. Before game_begins,
// poll does nothing and a sleep only moves the clock. game_ends checks that turns and steps are
// used up exactly. Results, failures and exits are thrown from here, unless a derived host handles
// them otherwise.
Player::Player(const Replay& replay) : replay_(replay) {}

// Tells whether the turn holds an Advance, which poll carries out only after the turn's input is
// delivered, since that input may change when the next change comes.
bool Player::take_turn() {
  before_turn(clock_);
  // Turns count from 0: with 3 recorded, turns 0 to 2 pass and a fourth fails.
  if (turn_ >= replay_.outcome.turns) fail(Broken{"the replay ends before its game does"});
  if (clock_ - start_clock_ > kMaxMicros) fail(Broken{"the replay's game runs too long"});
  if (turn_ - last_advance_ > kMaxStillTurns) fail(Broken{"the replay's clock stands still"});
  bool advance = false;
  // next_step_ only moves forward, so steps must be in turn order; one left behind blocks those
  // after it, and game_ends then fails.
  for (; next_step_ < replay_.steps.size() && replay_.steps[next_step_].turn == turn_;
       ++next_step_) {
    const Step& step = replay_.steps[next_step_];
    if (step.kind == Kind::Advance) {
      advance = true;
    } else if (step.kind == Kind::Clock) {
      clock_ += step.a;
      last_advance_ = turn_;
    } else if (step.kind == Kind::Move) {
      // Moves are recorded as differences: from x = 100, a step of 5 delivers 105.
      pointer_x_ += step.a;
      pointer_y_ += step.b;
      recording::deliver({Kind::Move, pointer_x_, pointer_y_});
    } else {
      recording::deliver({step.kind, step.a, step.b});
    }
  }
  return advance;
}

void Player::exit(int status) {
  end(Exited{status});
  std::abort();  // end() does not come back
}

void Player::finish(const Finished& end) { throw end; }

void Player::fail(const Broken& broken) { throw broken; }

void Player::end(const Exited& exited) { throw exited; }

void Player::end_turn() {
  // The turn is counted after its frames are taken, in the same order as in Recorder::end_turn, or
  // the two values would differ.
  frames_.after_turn(turn_, clock_);
  ++turn_;
}

// Before its game begins the program only starts up, and nothing of it is played back.
void Player::poll(host::Micros /*calm_until*/) {
  if (!begun_) return;
  if (take_turn()) {
    clock_ = std::max(clock_, recording::next_change(clock_));
    last_advance_ = turn_;
  }
  end_turn();
}

void Player::sleep_until(host::Micros deadline) {
  if (!begun_) {
    clock_ = std::max(clock_, deadline);
    return;
  }
  // The result is not needed: the deadline itself moves the clock here.
  take_turn();
  clock_ = std::max(clock_, deadline);
  last_advance_ = turn_;
  end_turn();
}

// The caller has given the game what the replay says it carried from before.
void Player::game_begins(int level, std::span<const record::Row> /*table*/,
                         const record::Carried& carried) {
  const std::string notice = carried.notice == nullptr ? "" : carried.notice;
  if (begun_ || level != replay_.start.level ||
      carried.backdrop_phase != replay_.start.backdrop_phase || notice != replay_.start.notice) {
    fail(Broken{"the game played back did not begin where its replay does"});
  }
  begun_ = true;
  // Start-up may already have moved the clock, so the limit on the game's length is measured from
  // here.
  start_clock_ = clock_;
  recording::restore(replay_.start, clock_);
  pointer_x_ = replay_.start.mouse.x;
  pointer_y_ = replay_.start.mouse.y;
}

void Player::game_ends(int score, std::string_view name) {
  if (turn_ != replay_.outcome.turns || next_step_ != replay_.steps.size()) {
    fail(Broken{"the game played back ended before its replay does"});
  }
  finish(Finished{score, std::string(name), frames_.value()});
}

}  // namespace replay
