// The speaker's wave: tones placed to the frame on the sample clock, their pitch and level.
#include "host_shared/speaker_wave.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int kLatency = 2 * kBlock;
constexpr host::Micros kFirstCallback = 1'000'000;

struct Tone {
  host::Micros at;
  int hz;
};

host::Micros callback_time(int block) {
  return kFirstCallback + host::Micros{block} * kBlock * 1'000'000 / kRate;
}

// Renders `blocks` callbacks that come at `called_at` each, by default exactly on time from
// kFirstCallback, with each tone change handed over just before the callback whose time has come.
std::vector<std::int16_t> render(const std::vector<Tone>& tones, int blocks,
                                 host::Micros (*called_at)(int block) = callback_time) {
  host_shared::SpeakerWave wave(kRate, kLatency);
  std::vector<std::int16_t> out(static_cast<std::size_t>(blocks) * kBlock);
  std::size_t next = 0;
  for (int b = 0; b < blocks; ++b) {
    const host::Micros now = called_at(b);
    for (; next < tones.size() && tones[next].at <= now; ++next) {
      wave.change(tones[next].at, tones[next].hz);
    }
    wave.render(out.data() + static_cast<std::ptrdiff_t>(b) * kBlock, kBlock, now);
  }
  return out;
}

// The same, as the window runs it: the callbacks on an audio thread of their own while the game's
// thread makes the changes as fast as it can, each callback waiting only until the changes up to
// its time are made.
std::vector<std::int16_t> render_on_two_threads(const std::vector<Tone>& tones, int blocks) {
  host_shared::SpeakerWave wave(kRate, kLatency);
  std::vector<std::int16_t> out(static_cast<std::size_t>(blocks) * kBlock);
  std::atomic<host::Micros> made_until{0};
  std::thread audio([&] {
    for (int b = 0; b < blocks; ++b) {
      const host::Micros now = callback_time(b);
      while (made_until.load(std::memory_order_acquire) < now) std::this_thread::yield();
      wave.render(out.data() + static_cast<std::ptrdiff_t>(b) * kBlock, kBlock, now);
    }
  });
  for (const Tone& tone : tones) {
    wave.change(tone.at, tone.hz);
    made_until.store(tone.at, std::memory_order_release);
  }
  made_until.store(host::kNever, std::memory_order_release);
  audio.join();
  return out;
}

// The frame at which host time `at` sounds: the first callback's frame 0 sounds kLatency after it.
std::ptrdiff_t frame_for(host::Micros at) {
  return kLatency + (at - kFirstCallback) * kRate / 1'000'000;
}

struct Span {
  std::ptrdiff_t first = -1;
  std::ptrdiff_t last = -1;
};

Span sounding(const std::vector<std::int16_t>& out) {
  Span span;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == 0) continue;
    if (span.first < 0) span.first = static_cast<std::ptrdiff_t>(i);
    span.last = static_cast<std::ptrdiff_t>(i);
  }
  return span;
}

TEST(SpeakerWave, ToneLastsItsTimeToTheFrameAndSilenceFollows) {
  struct Case {
    host::Micros start, length;
    int hz;
    std::ptrdiff_t frames;
  };
  const Case cases[] = {
      {kFirstCallback, 2000, 1000, 96},       {kFirstCallback + 1234, 2000, 1000, 96},
      {kFirstCallback + 5300, 2000, 440, 96}, {kFirstCallback + 777, 50'000, 2500, 2400},
      {kFirstCallback + 20'011, 125, 200, 6},
  };
  for (const Case& c : cases) {
    const auto out = render({{c.start, c.hz}, {c.start + c.length, 0}}, 40);
    const Span span = sounding(out);
    EXPECT_EQ(span.first, frame_for(c.start)) << c.hz << " Hz at " << c.start;
    EXPECT_EQ(span.last - span.first + 1, c.frames) << c.hz << " Hz at " << c.start;
  }
}

// The audio thread stalls 20 ms amid a 50 ms tone and the device loses that time: the tone
// keeps its length to the frame, and the silence after it brings the clock back to the device,
// so that the next tone sounds the latency after its time.
TEST(SpeakerWave, ToneKeepsItsLengthThroughAStallAndTheNextOneSoundsOnTime) {
  constexpr host::Micros kStall = 20'000;
  const auto out =
      render({{kFirstCallback + 1000, 1000},
              {kFirstCallback + 51'000, 0},
              {kFirstCallback + 200'000, 440},
              {kFirstCallback + 202'000, 0}},
             40, [](int block) { return callback_time(block) + (block >= 5 ? kStall : 0); });
  const std::vector<std::int16_t> first(out.begin(), out.begin() + 5000);
  EXPECT_EQ(sounding(first).first, frame_for(kFirstCallback + 1000));
  EXPECT_EQ(sounding(first).last - sounding(first).first + 1, 2400);
  const std::vector<std::int16_t> next(out.begin() + 5000, out.end());
  EXPECT_EQ(sounding(next).first + 5000, frame_for(kFirstCallback + 200'000 - kStall));
  EXPECT_EQ(sounding(next).last - sounding(next).first + 1, 96);
}

// One callback comes 8 ms late, and a device whose queue outlasts that goes on at its pace (the
// callbacks after it on time): no time is lost, and a tone that ends then keeps its length.
TEST(SpeakerWave, ToneKeepsItsLengthThroughALateCallback) {
  const auto out = render({{kFirstCallback + 1000, 1000}, {kFirstCallback + 26'000, 0}}, 12,
                          [](int block) { return callback_time(block) + (block == 5 ? 8000 : 0); });
  EXPECT_EQ(sounding(out).first, frame_for(kFirstCallback + 1000));
  EXPECT_EQ(sounding(out).last - sounding(out).first + 1, 1200);
}

TEST(SpeakerWave, ChangeSoundsAFixedLatencyAfterItsTime) {
  const auto out = render({{kFirstCallback + 10'000, 800}}, 10);
  EXPECT_EQ(sounding(out).first, kLatency + 480);
}

TEST(SpeakerWave, SquareWaveHasItsPitchAndAModerateBandLimitedLevel) {
  for (const int hz : {110, 440, 1000, 3000}) {
    const auto out = render({{kFirstCallback, hz}}, kRate / kBlock + 4);
    const auto begin = static_cast<std::size_t>(frame_for(kFirstCallback));
    int rises = 0;
    int peak = 0;
    int between = 0;  // samples on a softened step, neither high nor low
    for (std::size_t i = begin + 1; i <= begin + kRate; ++i) {
      if (out[i - 1] < 0 && out[i] >= 0) ++rises;
      peak = std::max(peak, std::abs(int{out[i]}));
      if (std::abs(int{out[i]}) < host_shared::SpeakerWave::kAmplitude * 9 / 10) ++between;
    }
    EXPECT_NEAR(rises, hz, 1) << hz << " Hz";
    EXPECT_LE(peak, host_shared::SpeakerWave::kAmplitude * 11 / 10) << hz << " Hz";
    EXPECT_GE(peak, 32767 / 8) << hz << " Hz";
    EXPECT_GE(between, hz) << hz << " Hz: steps are not softened";
  }
}

TEST(SpeakerWave, LateChangeSoundsAtTheNextFrameRendered) {
  host_shared::SpeakerWave wave(kRate, kLatency);
  std::vector<std::int16_t> out(kBlock);
  wave.render(out.data(), kBlock, kFirstCallback);
  wave.change(kFirstCallback - 100'000, 500);  // long past when it arrives
  wave.render(out.data(), kBlock, kFirstCallback + kBlock * 1'000'000 / kRate);
  EXPECT_NE(out[0], 0);
}

TEST(SpeakerWave, FrequencyAboveHalfTheRateIsSilent) {
  const auto out = render({{kFirstCallback, kRate / 2}}, 8);
  EXPECT_EQ(sounding(out).first, -1);
}

// Tones and silences of many lengths, some a frame long, made on the game's thread while the audio
// thread renders: the samples are those of the callbacks made one after the other.
TEST(SpeakerWave, ChangesMadeWhileAnotherThreadRendersSoundAsMadeInTurn) {
  std::vector<Tone> tones;
  host::Micros at = kFirstCallback + 300;
  for (int i = 0; i < 400; ++i) {
    tones.push_back({at, i % 2 == 0 ? 200 + 37 * (i % 50) : 0});
    at += 21 + (i * 7919) % 9000;
  }
  const int blocks = static_cast<int>((at - kFirstCallback) * kRate / 1'000'000 / kBlock) + 4;
  const auto in_turn = render(tones, blocks);
  ASSERT_NE(sounding(in_turn).first, -1);
  EXPECT_EQ(render_on_two_threads(tones, blocks), in_turn);
}

// Frames rendered one second after the clock was set, `off` frames from where it put them:
// following moves the clock only beyond half the latency; anchoring moves it whatever the gap.
TEST(SampleClock, FollowsOnlyALastingGapAndAnchorsToAnyGap) {
  struct Case {
    int off;
    bool anchor;
    std::int64_t moved;
  };
  const Case cases[] = {{kLatency / 2, false, 0},
                        {-kLatency / 2, false, 0},
                        {kLatency / 2 + 1, false, kLatency / 2 + 1},
                        {-5000, false, -5000},
                        {1, true, 1},
                        {-300, true, -300}};
  for (const Case& c : cases) {
    host_shared::SampleClock clock(kRate, kLatency);
    clock.follow(0, 0);
    const std::int64_t before = clock.frame_of(2'000'000);
    if (c.anchor) {
      clock.anchor(kRate + c.off, 1'000'000);
    } else {
      clock.follow(kRate + c.off, 1'000'000);
    }
    EXPECT_EQ(clock.frame_of(2'000'000) - before, c.moved)
        << c.off << (c.anchor ? " anchored" : " followed");
  }
}

}  // namespace
