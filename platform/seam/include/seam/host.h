// The seam between the platform layer and the machine it runs on: clock, sleep, picture,
// speaker, pointer and process exit. One host is attached for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace host {

using Micros = std::int64_t;
// A moment that never comes.
inline constexpr Micros kNever = std::numeric_limits<Micros>::max();
// How long a poll may rest at most while the game may still be busy with a change: a poll told
// it may rest longer comes from a loop that has settled.
inline constexpr Micros kBusyRest = 2000;

// What the host shows: the 640x480 picture as palette indices, row by row, and the pointer.
struct Frame {
  const std::uint8_t* pixels;
  std::uint64_t version;  // changes whenever a pixel does
  bool pointer_shown;
  int pointer_x;
  int pointer_y;
  // For each row, the version at which it last changed (gfx::row_versions()); none: any row may
  // have changed.
  const std::uint64_t* row_versions = nullptr;
};

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  // Monotonic time since the host started; never goes back.
  virtual Micros now() = 0;
  // Seconds since 1970, for the game's random seed.
  virtual std::int64_t wall_clock() = 0;
  // Called on every poll of the game (key test, pointer read): takes in pending input events.
  // Until `calm_until` nothing but input can change what a poll answers, so the host may rest
  // until then, or until input comes, and a loop that only polls does not burn a core.
  virtual void poll(Micros calm_until) = 0;
  // Waits until `deadline` on the clock of now(), taking in input events meanwhile.
  virtual void sleep_until(Micros deadline) = 0;
  // Offers the current picture. `urgent`: it must be on the screen before the caller waits;
  // otherwise the host may hold it back until the next display refresh.
  virtual void present(const Frame& frame, bool urgent) = 0;
  // From time `at` (clock of now()) on, the speaker sounds `hz`; 0 silences it.
  virtual void speaker(Micros at, int hz) = 0;
  // Moves the real pointer to picture pixel (x, y).
  virtual void warp_pointer(int x, int y) = 0;
  // Each character written to the text console, after it is drawn on the picture. A host that
  // shows the picture needs nothing more of it.
  virtual void console(int /*ch*/) {}
  // Tells the player why the program cannot start, before it ends with a failure status: one
  // line on stderr; a host may show it on the desktop as well.
  virtual void report_fatal(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
  // The game waits for a typed key and for nothing else (a name is being entered), or no longer
  // does. A host without a keyboard of its own can bring up an on-screen one meanwhile.
  virtual void awaiting_key(bool /*awaiting*/) {}
  // A game stands paused and waits for P (its P key, or the player lost sight of it), or goes on.
  // A host may say so outside the picture (the window's title).
  virtual void game_paused(bool /*paused*/) {}
  // A replay is being watched, not a game played: how the watching stands, for a host to say
  // outside the picture (the window's title).
  struct Watching {
    enum class State { Playing, Paused, Ended };
    State state = State::Playing;
    int speed = 1;  // times the game's own pace
  };
  virtual void replay_watched(const Watching& /*watching*/) {}
  // The program has taken its working folder's lock (files::Lock) to read and save the files it
  // keeps there. A host whose other copies of the program each work in a folder of their own
  // (the page's tabs, all keeping their files in the browser's storage) takes their common lock
  // too and brings the folder up to date with what they saved. False, with the reason in
  // `error`, when that lock cannot be had: the folder's lock is not taken then.
  virtual bool folder_locked(std::string& /*error*/) { return true; }
  // The folder's lock is let go.
  virtual void folder_unlocked() {}
  // The files `names` of the working folder were just replaced under its lock: a host that keeps
  // the folder elsewhere keeps them now, all of them or none. False, with the reason in `error`,
  // when it cannot: the save has failed.
  virtual bool keep_files(std::span<const std::string_view> /*names*/, std::string& /*error*/) {
    return true;
  }
  // Whether a save could be kept now; false, with the reason in `error`, when the host knows it
  // cannot (the browser refuses the page any storage), so that the game says so before a game.
  virtual bool can_keep_files(std::string& /*error*/) { return true; }
  // Ends the program with `status`; does not return.
  [[noreturn]] virtual void exit(int status) = 0;
};

// Attaches the host through which the whole platform layer reaches the machine.
// Called once, before anything else of the platform is used.
void attach(Host& host);
// The attached host.
Host& current();
// Whether a host is attached: the platform's files also serve tools that run without one.
bool is_attached();

}  // namespace host
