// The test host: a machine with a virtual clock on which a program (the real game, or a piece of
// it) runs in lockstep with the test. The program runs on its own thread but only while the test
// waits in run_for() or run_until(); input, pictures and tones are exchanged in between, so the
// same test always sees the same frames.
//
// Every poll of the program advances the virtual clock by `poll_step`, every wait by its length;
// the ticks follow the virtual clock. The platform's state lives for the whole process, so a
// process runs one Machine (CTest runs each test in a process of its own).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "seam/host.h"
#include "seam/input.h"

namespace sim {

// The speaker sounds `hz` (0: silent) from virtual time `at` on.
struct Tone {
  host::Micros at;
  int hz;

  bool operator==(const Tone&) const = default;
};

struct Options {
  host::Micros poll_step = 100;  // virtual time one poll takes
  // A poll told that nothing but input changes its answers for more than 2 ms (the game has
  // settled in its loop) then rests until that moment or the test's next turn, as the window's
  // host does; a busy loop's polls keep their step.
  bool rests = false;
  std::int64_t wall_clock = 1700000000;  // what time() answers
};

class Machine final : public host::Host {
 public:
  // Attaches itself as the host and gets `program` ready to run; nothing runs before run_for().
  explicit Machine(std::function<void()> program, Options options = {});
  // Stops the program where it stands, if it is still running.
  ~Machine() override;

  // Lets the program run for `duration` of virtual time, or until it ends.
  void run_for(host::Micros duration);
  // Lets the program run until `done()` holds (tested at every poll and wait), it ends, or
  // `limit` has passed. True when done() held.
  bool run_until(const std::function<bool()>& done, host::Micros limit);

  // Input, taken in at the current virtual time.
  void move(int x, int y);
  void press(input::Button button = input::Button::Left);
  void release(input::Button button = input::Button::Left);
  // Moves to (x, y), presses, runs 50 ms, releases.
  void click(int x, int y);
  void key(input::Key key);
  // Types each character of the UTF-8 text.
  void type(std::string_view text);
  // The player loses sight of the program (a minimised window), or has it in sight again.
  void set_hidden(bool hidden);

  host::Micros time() const { return clock_; }
  int pixel(int x, int y) const;
  // Writes the picture as it stands (without the pointer) to a PNG file.
  bool save_png(const std::string& path) const;
  const std::vector<Tone>& tones() const { return tones_; }
  // Everything the program wrote to the text console, in order.
  const std::string& console_output() const { return console_; }
  // The picture last offered to the host, with the pointer.
  const host::Frame& frame() const { return frame_; }
  // The program waits for a typed key and for nothing else.
  bool waits_for_key() const { return awaiting_key_; }
  // A game stands paused and waits for P, as the host was told.
  bool says_paused() const { return game_paused_; }
  // Polls and waits so far: each of them may wake a real host from its rest.
  std::int64_t host_calls() const { return host_calls_; }

  // The program has ended, by exit() or by returning (status 0).
  bool ended() const { return ended_; }
  int exit_status() const { return exit_status_; }

  // Host.
  host::Micros now() override { return clock_; }
  std::int64_t wall_clock() override { return options_.wall_clock; }
  void poll(host::Micros calm_until) override;
  void sleep_until(host::Micros deadline) override;
  void present(const host::Frame& frame, bool urgent) override;
  void speaker(host::Micros at, int hz) override;
  void warp_pointer(int x, int y) override;
  void console(int ch) override;
  void awaiting_key(bool awaiting) override { awaiting_key_ = awaiting; }
  void game_paused(bool paused) override { game_paused_ = paused; }
  [[noreturn]] void exit(int status) override;

 private:
  struct Ended {
    int status;
  };
  struct Stopped {};

  void run_program();
  void resume(host::Micros target, const std::function<bool()>* done);
  // On the program's thread: hands control back when the test's goal is met; true when it did.
  bool checkpoint();
  void hand_back();

  Options options_;
  std::function<void()> program_;
  host::Micros clock_ = 0;
  std::vector<Tone> tones_;
  std::string console_;
  host::Frame frame_{};
  bool awaiting_key_ = false;
  bool game_paused_ = false;
  std::int64_t host_calls_ = 0;
  bool ended_ = false;
  int exit_status_ = 0;

  host::Micros target_ = 0;
  const std::function<bool()>* done_ = nullptr;
  bool done_met_ = false;
  bool stopping_ = false;
  bool program_turn_ = false;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::thread thread_;
};

}  // namespace sim
