// A replay watched on a real host.
#include "replay/watcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "seam/input.h"

namespace replay {
namespace {

constexpr int kFastest = 8;
// How often the screen takes in its input while the game waits for nothing.
constexpr host::Micros kLook = 20'000;

}  // namespace

Watcher::Watcher(const Replay& replay, host::Host& screen) : Player(replay), screen_(screen) {
  anchor(0);
  tell();
}

void Watcher::tell() {
  using State = host::Host::Watching::State;
  const State state = ended_ ? State::Ended : paused_ ? State::Paused : State::Playing;
  screen_.replay_watched({.state = state, .speed = speed_});
}

host::Micros Watcher::shown_at(host::Micros clock) const {
  return anchor_screen_ + (clock - anchor_clock_) / speed_;
}

void Watcher::anchor(host::Micros clock) {
  anchor_clock_ = clock;
  anchor_screen_ = screen_.now();
}

void Watcher::set_speed(int speed) {
  speed = std::clamp(speed, 1, kFastest);
  if (speed == speed_) return;
  anchor(clock_);
  speed_ = speed;
  tell();
}

// Waits on the screen until the game's clock is due there, taking in the watcher's keys.
void Watcher::before_turn(host::Micros clock) {
  if (clock < clock_) anchor(clock);  // the game's start put the clock back
  clock_ = clock;
  screen_.poll(screen_.now());
  for (;;) {
    if (stop_) leave(0);
    if (paused_) {
      screen_.sleep_until(screen_.now() + kLook);
      anchor(clock_);
      continue;
    }
    const host::Micros due = shown_at(clock_);
    if (screen_.now() >= due) return;
    screen_.sleep_until(std::min(due, screen_.now() + kLook));
  }
}

void Watcher::present(const host::Frame& frame, bool urgent) { screen_.present(frame, urgent); }

// Tones keep their place in the game's time; sped up, they are shorter.
void Watcher::speaker(host::Micros at, int hz) {
  screen_.speaker(std::max(shown_at(at), screen_.now()), paused_ ? 0 : hz);
}

bool Watcher::heard(const recording::Input& input) {
  using input::Key;
  switch (input.kind) {
    case Kind::Quit: stop_ = true; break;
    case Kind::Key:
      if (input.a == static_cast<int>(Key::Escape)) stop_ = true;
      if (input.a == static_cast<int>(Key::Right)) set_speed(speed_ * 2);
      if (input.a == static_cast<int>(Key::Left)) set_speed(speed_ / 2);
      break;
    case Kind::Type:
      switch (input.a) {
        case ' ':
        case 'p':
        case 'P':
          paused_ = !paused_;
          if (paused_) screen_.speaker(screen_.now(), 0);
          tell();
          break;
        case 'q':
        case 'Q': stop_ = true; break;
        case '1':
        case '2':
        case '4':
        case '8': set_speed(input.a - '0'); break;
        default: break;
      }
      break;
    default: break;
  }
  return true;
}

void Watcher::hold(int status) {
  screen_.speaker(screen_.now(), 0);
  ended_ = true;
  tell();
  while (!stop_) screen_.sleep_until(screen_.now() + kLook);
  leave(status);
}

void Watcher::leave(int status) {
  screen_.exit(status);
  std::abort();  // a host's exit() does not come back
}

void Watcher::finish(const Finished& /*end*/) { hold(0); }

void Watcher::fail(const Broken& broken) {
  std::fprintf(stderr, "karomzun: %s\n", broken.reason.c_str());
  hold(1);
}

void Watcher::end(const Exited& exited) { leave(exited.status); }

}  // namespace replay
