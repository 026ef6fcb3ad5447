// The real host: the clock, the poll and wait rules, and the process's end.
#include "sdl/host.h"

#include <SDL.h>
#include <poll.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "events.h"
#include "screen.h"
#include "sdl/focus.h"
#include "speaker.h"
#include "title.h"

namespace sdl {
namespace {

using host::Micros;
using Clock = std::chrono::steady_clock;

const Clock::time_point start = Clock::now();

Micros since_start() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// A poll this soon after the last look at the events is answered at once: a loop that only
// polls spins this long, then rests.
constexpr Micros kSpinBeforeRest = 20;
// The last stretch of a wait is slept precisely, not in SDL's whole milliseconds, which may end
// up to a millisecond late.
constexpr Micros kPreciseTail = 3000;

// Sleeps until `deadline` on the clock of since_start().
void sleep_precisely(Micros deadline) {
  const auto wake = start + std::chrono::microseconds(deadline);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch());
  timespec at{};
  at.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
  at.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

class WindowHost final : public Window {
 public:
  explicit WindowHost(const Settings& settings)
      : screen_(settings.window),
        title_(screen_, since_start),
        x_connection_(screen_.x_connection()) {
    if (!settings.mute) speaker_.emplace(since_start);
    prctl(PR_SET_TIMERSLACK, 1UL);  // wake from sleeps on time, not up to 50 us late
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // The X events behind SDL's tell the keys held as the focus comes.
    if (x_connection_ >= 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }

  Micros now() override { return since_start(); }

  std::int64_t wall_clock() override { return std::time(nullptr); }

  // Looking at the events costs tens of microseconds; a loop of polls looks at most once per
  // spin and then rests until an event comes, or until its answers may change, or until a
  // held-back picture is due or the title's notice is over.
  void poll(Micros calm_until) override {
    if (now() - looked_at_ < kSpinBeforeRest) return;
    rest_until(std::min({calm_until, screen_.held_until(), title_.changes_at()}));
  }

  // A picture offered meanwhile (the pointer moved) is shown when its refresh is due.
  void sleep_until(Micros deadline) override {
    take_events();
    while (deadline - now() > kPreciseTail) {
      rest_until(std::min({deadline - kPreciseTail, screen_.held_until(), title_.changes_at()}));
      screen_.show_held(now());
    }
    sleep_precisely(deadline);
    take_events();
  }

  void present(const host::Frame& frame, bool urgent) override {
    screen_.offer(frame, urgent, now());
    if (speaker_) speaker_->open();
  }

  void speaker(Micros at, int hz) override {
    if (speaker_) speaker_->change(at, hz);
  }

  void warp_pointer(int x, int y) override { screen_.warp(x, y); }

  void game_paused(bool paused) override { title_.set_paused(paused); }

  void replay_watched(const Watching& watching) override { title_.set_watching(watching); }

  void report_fatal(const std::string& line) override { sdl::report_fatal(line); }

  std::optional<std::string> take_dropped() override { return std::exchange(dropped_, {}); }

  void flash(const std::string& notice) override { title_.flash(notice); }

  // SDL's own shutdown is skipped: under a software GL driver it can hang. The audio thread is
  // stopped first, the output flushed, and the process ends; the system takes the window away.
  [[noreturn]] void exit(int status) override {
    if (speaker_) speaker_->close();
    std::fflush(nullptr);
    std::_Exit(status);
  }

 private:
  // Takes in the events that came; answers whether there were any for the game or the window.
  bool take_events() {
    SDL_PumpEvents();
    bool any = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (!held_at_focus_.passes(event)) continue;
      dispatch(event, screen_, title_, speaker_ ? &*speaker_ : nullptr, dropped_);
      any = true;
    }
    title_.update();
    looked_at_ = now();
    return any;
  }

  // Rests until `until` unless an event comes first, then takes in all that came. On X it
  // waits for the server's connection itself, to the microsecond: SDL's own wait counts whole
  // milliseconds and sends the window a message of its own for every event that ends it, which
  // wakes the program a second time.
  void rest_until(Micros until) {
    if (take_events()) return;
    const Micros left = until - now();
    if (left <= 0) return;
    if (x_connection_ >= 0) {
      const timespec timeout{static_cast<time_t>(left / 1'000'000),
                             static_cast<long>(left % 1'000'000) * 1000};
      pollfd connection{x_connection_, POLLIN, 0};
      ppoll(&connection, 1, &timeout, nullptr);
    } else if (left >= 1000) {
      // may end 1 ms early
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<Micros>(left / 1000, INT_MAX)));
    } else {
      sleep_precisely(until);
    }
    take_events();
  }

  Screen screen_;
  Title title_;
  const int x_connection_;              // -1: not on X
  std::optional<Speaker> speaker_;      // none when muted
  KeysHeldAtFocus held_at_focus_;       // drops the input of keys held as the focus came
  Micros looked_at_ = 0;                // when the events were last taken in
  std::optional<std::string> dropped_;  // the file last dropped on the window, not yet taken
};

}  // namespace

std::unique_ptr<Window> open_host(const Settings& settings) {
  return std::make_unique<WindowHost>(settings);
}

void report_fatal(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  if (isatty(STDERR_FILENO) == 0) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Karom Zundi cannot start", line.c_str(),
                             nullptr);
  }
}

bool ask(const std::string& question) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Sí"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                               nullptr,
                               "Los mejores zundis del mundo",
                               question.c_str(),
                               SDL_arraysize(buttons),
                               buttons,
                               nullptr};
  int chosen = 0;
  return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

}  // namespace sdl
