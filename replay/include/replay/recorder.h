// The recording host: stands between the game and the host that runs it, passing everything on,
// and records each game from its start to the end of its entry in the hall of fame.
//
// The game's clock is its own: it moves on at a poll only to the next moment at which the
// poll's answers change (a tick, the end of a press), once the real clock has passed it, and at
// a wait to the wait's end. So a replay needs only the turns (polls and waits) at which it moved
// on and the input each turn took in, and plays back the same on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "recording/recording.h"
#include "replay/file.h"
#include "seam/host.h"

namespace replay {

class Recorder final : public host::Host, public recording::Listener {
 public:
  // `keep` is handed each game once it has ended and the program asks the machine again;
  // `between_games` is called at each poll and wait while no game is in progress.
  Recorder(host::Host& inner, std::function<void(const Replay&)> keep,
           std::function<void()> between_games = {});

  host::Micros now() override { return clock_; }
  std::int64_t wall_clock() override;
  void poll(host::Micros calm_until) override;
  void sleep_until(host::Micros deadline) override;
  void present(const host::Frame& frame, bool urgent) override { inner_.present(frame, urgent); }
  void speaker(host::Micros at, int hz) override;
  void warp_pointer(int x, int y) override { inner_.warp_pointer(x, y); }
  void console(int ch) override { inner_.console(ch); }
  void report_fatal(const std::string& line) override { inner_.report_fatal(line); }
  void awaiting_key(bool awaiting) override { inner_.awaiting_key(awaiting); }
  void game_paused(bool paused) override { inner_.game_paused(paused); }
  bool folder_locked(std::string& error) override { return inner_.folder_locked(error); }
  void folder_unlocked() override { inner_.folder_unlocked(); }
  bool keep_files(std::span<const std::string_view> names, std::string& error) override {
    return inner_.keep_files(names, error);
  }
  bool can_keep_files(std::string& error) override { return inner_.can_keep_files(error); }
  [[noreturn]] void exit(int status) override;

  bool heard(const recording::Input& input) override;
  void game_begins(int level, std::span<const record::Row> table,
                   const record::Carried& carried) override;
  void game_ends(int score, std::string_view name) override;

 private:
  void catch_up();
  void end_turn();
  void keep_finished();
  void before_turn();

  host::Host& inner_;
  std::function<void(const Replay&)> keep_;
  std::function<void()> between_games_;
  host::Micros clock_;
  host::Micros start_clock_ = 0;
  bool in_turn_ = false;
  bool recording_ = false;
  bool in_game_ = false;  // from a game's beginning to its end, recorded or not
  Replay replay_;
  std::optional<Replay> finished_;  // to be kept at the next poll or wait
  std::uint64_t turn_ = 0;
  int pointer_x_ = 0;  // where the last move recorded left the pointer
  int pointer_y_ = 0;
  recording::FrameHash frames_;
};

}  // namespace replay
