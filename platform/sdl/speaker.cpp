// The speaker's audio device: 48 kHz mono, blocks of 256 frames, two blocks of latency.
#include "speaker.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;  // 5.3 ms
// Two blocks make 512 frames, about 10.7 ms at 48 kHz.
constexpr int kLatency = 2 * kBlock;

}  // namespace

Speaker::Speaker(host::Micros (*clock)()) : clock_(clock) {}

void Speaker::open() {
  if (opened_) return;
  // Set before the attempt, so that after a failure change() does not try the device again at each
  // tone.
  opened_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  // fill() uses wave_ without a null check, so it must exist before the device starts calling.
  wave_ = std::make_unique<host_shared::SpeakerWave>(kRate, kLatency);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBlock;
  want.callback = fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last 0 allows no change of format: SDL converts for the hardware, and fill() can count on
  // 16-bit mono at kRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    wave_.reset();
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() { close(); }

void Speaker::change(host::Micros at, int hz) {
  open();
  if (wave_) wave_->change(at, hz);
}

void Speaker::mute(bool muted) { muted_ = muted; }

void Speaker::close() {
  // The destructor calls this again after an explicit close(), and device_ at 0 makes that
  // harmless.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Speaker::fill(void* self, std::uint8_t* stream, int bytes) {
  auto& speaker = *static_cast<Speaker*>(self);
  // Two bytes a sample: a block of 512 bytes asks for 256 samples.
  speaker.wave_->render(reinterpret_cast<std::int16_t*>(stream),
                        bytes / static_cast<int>(sizeof(std::int16_t)), speaker.clock_());
  if (speaker.muted_) std::fill_n(stream, bytes, std::uint8_t{0});
}

}  // namespace sdl
