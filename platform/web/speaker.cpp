// The speaker through Web Audio: tone changes placed on the audio clock and sent to the page's
// audio worklet, which renders them.
#include "speaker.h"

#include <cstdint>

#include "page.h"

namespace web {

// Changes are placed by the frames that the audio clock has rendered, as the window's speaker
// places them against its sample clock: each tone lasts its time to the frame, and after any
// silence the next one starts on time.
void Speaker::change(host::Micros at, int hz) {
  hz_ = hz;
  if (!clock_) return;
  clock_->follow(static_cast<std::int64_t>(karom_audio_position()), at);
  karom_audio_change(static_cast<double>(clock_->frame_of(at)), hz);
}

void Speaker::start(host::Micros now) {
  if (clock_) return;
  const int rate = karom_audio_rate();
  if (rate == 0) return;
  clock_.emplace(rate, kLatencyFrames);
  if (hz_ != 0) change(now, hz_);
}

}  // namespace web
