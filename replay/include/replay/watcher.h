// A replay watched: the playback host showing its game on a real host (the window, the page),
// at the game's own pace or faster, with keys to pause and to quit. The real host's input goes
// to the watcher, never to the game played back.
//
// Keys: Space or P pauses and goes on; 1, 2, 4 and 8 set the speed, Right and Left double and
// halve it; Escape or Q ends the watching, as does closing the window. At its end the game's last
// picture stays until then. The screen is told how the watching stands (replay_watched: the
// window's title says it). The watching ends the program through the screen, with status 0, or
// 1 (said on stderr) when the replay cannot be played to its end.
#pragma once

#include "replay/player.h"

namespace replay {

class Watcher final : public Player {
 public:
  Watcher(const Replay& replay, host::Host& screen);

  void present(const host::Frame& frame, bool urgent) override;
  void speaker(host::Micros at, int hz) override;
  bool heard(const recording::Input& input) override;

 protected:
  void before_turn(host::Micros clock) override;
  [[noreturn]] void finish(const Finished& end) override;
  [[noreturn]] void fail(const Broken& broken) override;
  [[noreturn]] void end(const Exited& exited) override;

 private:
  // The screen's time at which the game's clock reaches `clock`.
  host::Micros shown_at(host::Micros clock) const;
  // From now on the game's time runs from `clock` at the screen's present moment.
  void anchor(host::Micros clock);
  void set_speed(int speed);
  // Tells the screen how the watching stands.
  void tell();
  // Shows the last picture until the watcher asks for the end, then ends with `status`.
  [[noreturn]] void hold(int status);
  [[noreturn]] void leave(int status);

  host::Host& screen_;
  int speed_ = 1;
  bool paused_ = false;
  bool stop_ = false;
  bool ended_ = false;      // the last picture stands
  host::Micros clock_ = 0;  // the game's, as the last turn left it
  host::Micros anchor_clock_ = 0;
  host::Micros anchor_screen_ = 0;
};

}  // namespace replay
