// The speaker through Web Audio: blocks of the square wave rendered on the page's main thread and
// queued a little ahead of what plays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "host_shared/speaker_wave.h"
#include "seam/host.h"

namespace web {

class Speaker {
 public:
  // Called from the host's speaker(): from host time `at` on the speaker sounds `hz` (0: silence).
  // Until audio runs (the player's first key or click) only the tone of the moment is kept, and
  // it sounds once audio starts.
  void change(host::Micros at, int hz);
  // Called on every poll and through every wait: queues sound up to the latency ahead of what
  // plays. Without audio it does nothing.
  void top_up(host::Micros now);
  // When top_up() is due again, so that the queue never runs dry: half the latency before its
  // end; host::kNever without audio.
  host::Micros due() const;

 private:
  static constexpr int kBlock = 512;  // 10.7 ms at 48 kHz
  // Frames between a change and its sound: enough to bridge the gaps between the game's polls
  // and a busy page.
  static constexpr int kLatencyFrames = 4 * kBlock;

  bool start(host::Micros now);
  void catch_up(host::Micros now, double ahead);
  // Puts the end of the queue at host time `end`.
  void place(host::Micros end);
  host::Micros queue_end() const;

  std::unique_ptr<host_shared::SpeakerWave> wave_;
  int rate_ = 0;
  host::Micros latency_ = 0;
  host::Micros block_length_ = 0;
  host::Micros anchor_ = 0;  // host time where frame 0 of the count is heard
  std::int64_t queued_ = 0;  // frames queued since the anchor
  int hz_before_start_ = 0;
  std::array<std::int16_t, kBlock> block_{};
};

}  // namespace web
