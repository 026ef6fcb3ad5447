// The speaker through Web Audio: blocks of the square wave rendered on the page's main thread and
// queued a little ahead of what plays.
#include "speaker.h"

#include "page.h"

namespace web {
namespace {

// Blocks queued ahead: enough to bridge the gaps between the game's polls and a busy page.
constexpr int kBlocksAhead = 4;
constexpr double kMicrosPerSecond = 1e6;

}  // namespace

void Speaker::change(host::Micros at, int hz) {
  if (wave_) {
    wave_->change(at, hz);
  } else {
    hz_before_start_ = hz;
  }
}

void Speaker::top_up(host::Micros now) {
  if (!wave_ && !start(now)) return;
  for (double ahead = karom_audio_ahead(); ahead * kMicrosPerSecond < latency_;
       ahead = karom_audio_ahead()) {
    // The wave puts a change the latency after the frame that it renders at the time it is
    // given; given the time the block is heard, every tone sounds exactly the latency after its
    // time, however far ahead the queue is.
    const auto heard_at = now + static_cast<host::Micros>(ahead * kMicrosPerSecond);
    wave_->render(block_.data(), kBlock, heard_at);
    karom_audio_queue(block_.data(), kBlock);
  }
}

bool Speaker::start(host::Micros now) {
  const int rate = karom_audio_rate();
  if (rate == 0) return false;
  const int latency_frames = kBlocksAhead * kBlock;
  wave_ = std::make_unique<hosts::SpeakerWave>(rate, latency_frames);
  latency_ = static_cast<host::Micros>(latency_frames * kMicrosPerSecond / rate);
  if (hz_before_start_ != 0) wave_->change(now, hz_before_start_);
  return true;
}

}  // namespace web
