// The PC speaker as a stream of samples: tone changes stamped with host time, rendered as a
// band-limited square wave against a sample clock, a fixed latency after they were made.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "seam/host.h"

namespace host_shared {

// Host time against a count of frames that sound a fixed latency after their time. Rendering comes
// a little early or late; only a lasting gap (a stall of the device, the page's sound suspended,
// clocks drifting apart) moves the clock, so that the length of a tone stays exact to the frame.
class SampleClock {
 public:
  // `rate`: frames per second; `latency`: frames between a change's time and its sound.
  SampleClock(int rate, int latency);

  // At host time `now`, `position` frames have been rendered: the clock moves only when they
  // are off by more than half the latency.
  void follow(std::int64_t position, host::Micros now);
  // The same, the clock set by them whatever it said before (after the frames stood still).
  void anchor(std::int64_t position, host::Micros now);
  // The frame where host time `at` sounds.
  std::int64_t frame_of(host::Micros at) const;

 private:
  std::int64_t offset_of(std::int64_t position, host::Micros now) const;

  const int rate_;
  const int latency_;
  std::int64_t offset_ = 0;  // frame_of(t) = t * rate / 1e6 + offset_
  bool anchored_ = false;
};

// The wave for a device that asks for its samples (SDL's audio callback). Its sample clock
// follows the device only while the speaker is silent: a tone keeps its length to the frame
// whatever pace the device keeps meanwhile.
class SpeakerWave {
 public:
  // Peak of the wave, a moderate share of the 16-bit range.
  static constexpr int kAmplitude = 6000;

  // `rate`: frames per second; `latency`: frames between a change's time and its sound, at
  // least one callback's worth so that a change always lands ahead of the frames being rendered.
  SpeakerWave(int rate, int latency);

  // Called from the game's thread: from host time `at` on the speaker sounds `hz` (0: silence).
  void change(host::Micros at, int hz);
  // Called where the samples are made (SDL's audio thread): fills
  // `out` with `frames` mono samples; `now` is the host time of the call, which ties the sample
  // clock to the host clock while the speaker is silent.
  void render(std::int16_t* out, int frames, host::Micros now);

 private:
  struct Change {
    host::Micros at;
    int hz;
  };

  void take_due_changes(std::int64_t frame);
  std::int16_t next_sample();

  const int rate_;
  SampleClock clock_;
  std::mutex mutex_;  // guards pending_
  std::vector<Change> pending_;
  std::vector<Change> taken_;  // the audio thread's copy, oldest first
  std::size_t next_taken_ = 0;
  std::int64_t position_ = 0;  // frames rendered so far
  int hz_ = 0;
  double phase_ = 0.0;  // 0..1 through one period; the first half is high
};

}  // namespace host_shared
