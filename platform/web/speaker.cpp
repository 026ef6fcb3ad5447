// The speaker through Web Audio: tone changes placed on the audio clock and sent to the page's
// audio worklet, which renders them.
#include "speaker.h"

#include <cstdint>

#include "page.h"

namespace web {

// Changes are placed by the frames that the audio clock has rendered, as the window's speaker
// places them against its sample clock: each tone lasts its time to the frame. The page
// suspends its audio through a long silence, and its clock stands still meanwhile: a tone out
// of silence wakes the audio up, and it and the changes after it wait until the audio runs,
// which sets the clock afresh; the clock is set only there (or after the audio stood still under
// a change: the page hidden in a sweep), never from audio still waking up, so that the tones of a
// sweep keep their lengths whatever the wake-up takes, and the first starts as long after its
// time as any other.
void Speaker::change(host::Micros at, int hz) {
  const bool out_of_silence = hz_ == 0 && hz != 0;
  hz_ = hz;
  if (!clock_) return;
  if (out_of_silence) {
    karom_audio_wake();
    // What is still held of an earlier tone goes: a page whose audio does not run (hidden, or
    // refused by the browser) holds one tone at most.
    held_.clear();
    anchor_ = true;
  }
  held_.push_back({at, hz});
  send_held(at);
}

void Speaker::start(host::Micros now) {
  if (!clock_) {
    const int rate = karom_audio_rate();
    if (rate == 0) return;
    clock_.emplace(rate, kLatencyFrames);
    if (hz_ != 0) {
      held_.push_back({now, hz_});
      anchor_ = true;
    }
  }
  send_held(now);
}

// Held changes wait for running audio.
void Speaker::send_held(host::Micros now) {
  if (held_.empty()) return;
  if (karom_audio_rate() == 0) {
    anchor_ = true;
    return;
  }
  if (anchor_) clock_->anchor(static_cast<std::int64_t>(karom_audio_position()), now);
  anchor_ = false;
  for (const Change& held : held_) {
    karom_audio_change(static_cast<double>(clock_->frame_of(held.at)), held.hz);
  }
  held_.clear();
}

}  // namespace web
