// The speaker through Web Audio: tone changes sent to the page's audio worklet, each with the
// frame of the audio clock where it sounds; the worklet renders the square wave on the audio
// thread, so that the main thread has nothing to do while a tone lasts or silence goes on.
#pragma once

#include <optional>
#include <vector>

#include "host_shared/speaker_wave.h"
#include "seam/host.h"

namespace web {

class Speaker {
 public:
  // Called from the host's speaker(): from host time `at` on the speaker sounds `hz` (0: silence).
  // Until audio runs (the player's first key or click) only the tone of the moment is kept.
  void change(host::Micros at, int hz);
  // Called at every rest of the program: once audio runs, the tone of the moment and the changes
  // held meanwhile sound from their time.
  void start(host::Micros now);

 private:
  struct Change {
    host::Micros at;
    int hz;
  };

  // Frames between a change and its sound: enough for the message to reach the audio thread
  // before the frames it changes are rendered, whatever the size of the browser's audio buffers.
  static constexpr int kLatencyFrames = 2048;  // 43 ms at 48 kHz

  void send_held(host::Micros now);

  std::optional<host_shared::SampleClock> clock_;  // once audio runs
  // Changes not sent yet: the audio was not running at their time (suspended through a long
  // silence and waking up, or the page hidden).
  std::vector<Change> held_;
  bool anchor_ = false;  // the clock is set afresh at the next send
  int hz_ = 0;           // the tone of the moment
};

}  // namespace web
