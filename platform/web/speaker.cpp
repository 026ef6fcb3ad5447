// The speaker through Web Audio: blocks of the square wave rendered on the page's main thread and
// queued a little ahead of what plays.
#include "speaker.h"

#include <algorithm>
#include <cmath>

#include "page.h"

namespace web {
namespace {

constexpr double kMicrosPerSecond = 1e6;
// How far ahead the queue starts again after it ran dry, in seconds.
constexpr double kMargin = 0.005;

}  // namespace

void Speaker::change(host::Micros at, int hz) {
  if (wave_) {
    wave_->change(at, hz);
  } else {
    hz_before_start_ = hz;
  }
}

// Blocks are placed on the host clock by their frame count from an anchor, not by the audio
// clock, which may advance in coarse steps: the wave then sees each block exactly where it is
// heard, and every tone sounds the latency after its time, to the frame.
void Speaker::top_up(host::Micros now) {
  if (!wave_ && !start(now)) return;
  const double ahead = karom_audio_ahead();
  const auto actual_end = now + static_cast<host::Micros>(ahead * kMicrosPerSecond);
  if (ahead < kMargin) {
    catch_up(now, ahead);
  } else if (std::abs(queue_end() - actual_end) > latency_ / 2) {
    place(actual_end);  // the two clocks drifted apart
  }
  // The queue ends no later than the latency from now, so that a change made from now on lands
  // on frames still to render.
  while (queue_end() + block_length_ <= now + latency_) {
    wave_->render(block_.data(), kBlock, queue_end());
    karom_audio_queue(block_.data(), kBlock);
    queued_ += kBlock;
  }
}

// The queue ran dry (the page was busy, or hidden): what was due meanwhile is lost, and the queue
// starts again a little ahead, so that no block starts in the past. After a short gap the wave
// renders the lost frames too, to stay on time; after a long one it finds its place again.
void Speaker::catch_up(host::Micros now, double ahead) {
  const int frames = static_cast<int>(std::ceil((kMargin - ahead) * rate_));
  karom_audio_skip(frames);
  if (frames > kLatencyFrames / 2) {
    place(now + static_cast<host::Micros>(kMargin * kMicrosPerSecond));
    return;
  }
  for (int left = frames; left > 0; left -= kBlock) {
    const int count = std::min(left, kBlock);
    wave_->render(block_.data(), count, queue_end());
    queued_ += count;
  }
}

void Speaker::place(host::Micros end) {
  anchor_ = end;
  queued_ = 0;
}

host::Micros Speaker::due() const { return wave_ ? queue_end() - latency_ / 2 : host::kNever; }

host::Micros Speaker::queue_end() const {
  return anchor_ + static_cast<host::Micros>(queued_ * 1'000'000 / rate_);
}

bool Speaker::start(host::Micros now) {
  const int rate = karom_audio_rate();
  if (rate == 0) return false;
  rate_ = rate;
  wave_ = std::make_unique<host_shared::SpeakerWave>(rate, kLatencyFrames);
  latency_ = static_cast<host::Micros>(kLatencyFrames * kMicrosPerSecond / rate);
  block_length_ = static_cast<host::Micros>(kBlock * kMicrosPerSecond / rate);
  place(now + static_cast<host::Micros>(kMargin * kMicrosPerSecond));
  karom_audio_skip(static_cast<int>(std::ceil((kMargin - karom_audio_ahead()) * rate)));
  if (hz_before_start_ != 0) wave_->change(now, hz_before_start_);
  return true;
}

}  // namespace web
