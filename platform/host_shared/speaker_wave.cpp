// The speaker's wave: tone changes placed on the sample clock, a PolyBLEP square wave between.
#include "host_shared/speaker_wave.h"

#include <cmath>
#include <cstdlib>

namespace host_shared {
namespace {

constexpr host::Micros kMicrosPerSecond = 1'000'000;

// The correction that rounds off a square wave's step at phase 0 of a period `dt` long, so that
// the wave holds no overtones above half the sample rate to alias back down.
double step_correction(double phase, double dt) {
  if (phase < dt) {
    const double t = phase / dt;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double t = (phase - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SampleClock::SampleClock(int rate, int latency) : rate_(rate), latency_(latency) {}

void SampleClock::follow(std::int64_t position, host::Micros now) {
  if (!anchored_ || std::abs(offset_of(position, now) - offset_) > latency_ / 2) {
    anchor(position, now);
  }
}

void SampleClock::anchor(std::int64_t position, host::Micros now) {
  offset_ = offset_of(position, now);
  anchored_ = true;
}

std::int64_t SampleClock::offset_of(std::int64_t position, host::Micros now) const {
  return position + latency_ - now * rate_ / kMicrosPerSecond;
}

std::int64_t SampleClock::frame_of(host::Micros at) const {
  return at * rate_ / kMicrosPerSecond + offset_;
}

SpeakerWave::SpeakerWave(int rate, int latency) : rate_(rate), clock_(rate, latency) {}

void SpeakerWave::change(host::Micros at, int hz) {
  const std::lock_guard lock(mutex_);
  pending_.push_back({at, hz});
}

void SpeakerWave::render(std::int16_t* out, int frames, host::Micros now) {
  // The frames of this call are heard the latency after `now`. While a tone sounds the clock
  // holds (through a stall of the audio thread, a late callback, a device's pace of its own);
  // the silence after it brings the clock back to the device.
  if (hz_ <= 0) clock_.follow(position_, now);
  {
    const std::lock_guard lock(mutex_);
    taken_.insert(taken_.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
  for (int i = 0; i < frames; ++i) {
    take_due_changes(position_ + i);
    out[i] = next_sample();
  }
  position_ += frames;
  taken_.erase(taken_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(next_taken_));
  next_taken_ = 0;
}

// A change that comes too late for its frame sounds from the first frame still to render.
void SpeakerWave::take_due_changes(std::int64_t frame) {
  while (next_taken_ < taken_.size() && clock_.frame_of(taken_[next_taken_].at) <= frame) {
    const int hz = taken_[next_taken_].hz;
    // A tone out of silence starts in the middle of its high half: its first frame sounds.
    if (hz_ <= 0 && hz > 0) phase_ = 0.25;
    hz_ = hz;
    ++next_taken_;
  }
}

std::int16_t SpeakerWave::next_sample() {
  if (hz_ <= 0 || 2 * hz_ >= rate_) return 0;  // silent, or too high to be rendered
  const double dt = static_cast<double>(hz_) / rate_;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += step_correction(phase_, dt);
  value -= step_correction(std::fmod(phase_ + 0.5, 1.0), dt);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<std::int16_t>(std::lround(value * kAmplitude));
}

}  // namespace host_shared
