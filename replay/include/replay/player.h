// The playback host: answers the game from a replay, on a clock of its own, and ends the game
// where the replay's game ended. With no screen it only verifies; with one it shows the game,
// paced as the watcher asks.
#pragma once

#include <cstdint>
#include <string>

#include "recording/recording.h"
#include "replay/file.h"
#include "seam/host.h"

namespace replay {

// How a game played back ended: thrown out of the game by the host, unless the host ends there
// itself (see finish()).
struct Finished {
  int score;
  std::string name;
  std::uint64_t frames;
};
// Thrown when the replay cannot be played to its end: why.
struct Broken {
  std::string reason;
};
// The game ended the program itself.
struct Exited {
  int status;
};

class Player : public host::Host, public recording::Listener {
 public:
  explicit Player(const Replay& replay);

  host::Micros now() override { return clock_; }
  std::int64_t wall_clock() override { return replay_.start.seed; }
  void poll(host::Micros calm_until) override;
  void sleep_until(host::Micros deadline) override;
  void present(const host::Frame& /*frame*/, bool /*urgent*/) override {}
  void speaker(host::Micros /*at*/, int /*hz*/) override {}
  void warp_pointer(int /*x*/, int /*y*/) override {}
  [[noreturn]] void exit(int status) override;

  // Input from a real host never reaches the game played back.
  bool heard(const recording::Input& /*input*/) override { return true; }
  void game_begins(int level, std::span<const record::Row> table,
                   const record::Carried& carried) override;
  void game_ends(int score, std::string_view name) override;

 protected:
  // Called at the start of every turn with the game's clock; a watching host waits there.
  virtual void before_turn(host::Micros /*clock*/) {}
  // How the game played back ends, never going back into it: by default each is thrown.
  [[noreturn]] virtual void finish(const Finished& end);
  [[noreturn]] virtual void fail(const Broken& broken);
  [[noreturn]] virtual void end(const Exited& exited);

 private:
  // Hands the game this turn's input; true when the clock moves on at it.
  bool take_turn();
  void end_turn();

  const Replay& replay_;
  host::Micros clock_ = 0;
  host::Micros start_clock_ = 0;
  bool begun_ = false;
  std::size_t next_step_ = 0;
  std::uint64_t turn_ = 0;
  std::uint64_t last_advance_ = 0;  // the last turn at which the clock moved on
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  recording::FrameHash frames_;
};

}  // namespace replay
