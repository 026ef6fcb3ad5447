// The speaker's audio device: opened once the first picture is shown, or at the first tone if
// that comes sooner, so that the window does not wait for it; fed by SpeakerWave on SDL's audio
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "host_shared/speaker_wave.h"
#include "seam/host.h"

namespace sdl {

class Speaker {
 public:
  // `clock` gives host time on the audio thread.
  explicit Speaker(host::Micros (*clock)());
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // Opens the default audio device and starts it, the first time only. Without a device the
  // speaker stays silent.
  void open();
  // From host time `at` on, the speaker sounds `hz` (0: silence). Called from the game's thread.
  void change(host::Micros at, int hz);
  // While muted the device plays silence; the tones go on unheard on their own clock, so that
  // the one sounding then is heard again when the speaker is unmuted.
  void mute(bool muted);
  // Stops the audio thread and closes the device; called before the process ends.
  void close();

 private:
  static void fill(void* self, std::uint8_t* stream, int bytes);

  host::Micros (*clock_)();
  std::unique_ptr<host_shared::SpeakerWave> wave_;
  std::uint32_t device_ = 0;  // 0: no device
  bool opened_ = false;       // open() was called
  std::atomic<bool> muted_ = false;
};

}  // namespace sdl
