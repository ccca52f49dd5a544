// The SDL backend's pure parts: the mixer's arithmetic, key numbering and
// typed-text decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include <unistd.h>

#include "audio_mixer.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "sdl_clock.h"
#include "sdl_events.h"

namespace {

std::shared_ptr<MixSound> Sound(std::vector<float> samples, int channels = 1, int rate = 44100, bool loop = false) {
  auto s = std::make_shared<MixSound>();
  s->samples = MixSamples(samples);
  s->channels = channels;
  s->rate = rate;
  s->loop = loop;
  return s;
}

std::vector<float> Ramp(int n) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = i / 128.0f;
  return v;
}

// Samples are held in 16 bits: a 16-bit file's sample comes back as it was,
// others are rounded to the nearest step and held inside full scale.
TEST(Mixer, SamplesAreHeldInSixteenBits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in;
    int held;
  } cases[] = {
      {0.0f, 0},       {0.5f, 16384}, {-0.25f, -8192},   {-1.0f, -32768},   {1.0f, 32767},       {3.0f, 32767},
      {-3.0f, -32768}, {nan, 0},      {1.4f / 32768, 1}, {1.6f / 32768, 2}, {-1.6f / 32768, -2}, {0.4f / 32768, 0},
  };
  for (const Case& c : cases) {
    const std::vector<std::int16_t> held = MixSamples({c.in});
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0], c.held) << c.in;
  }
  // Every 16-bit value, as the file decoder hands it over, mixes back to itself.
  std::vector<float> all;
  for (int k = -32768; k <= 32767; ++k) all.push_back(static_cast<float>(k) / 32768.0f);
  MixVoice v;
  v.sound = Sound(all);
  std::vector<float> out(2 * all.size(), 0.0f);
  MixVoiceInto(v, out.data(), static_cast<int>(all.size()), 44100);
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(v.sound->samples[i], static_cast<int>(i) - 32768);
    ASSERT_EQ(out[2 * i], all[i]) << "sample " << static_cast<int>(i) - 32768;
  }
}

TEST(Mixer, VolumeAndPanSetEachSide) {
  struct Case {
    float volume, pan, left, right;
  } cases[] = {
      {1.0f, 0.0f, 0.5f, 0.5f},                                // centre keeps both sides full
      {0.5f, 0.0f, 0.25f, 0.25f},  {1.0f, -1.0f, 0.5f, 0.0f},  // fully left
      {1.0f, 1.0f, 0.0f, 0.5f},                                // fully right
      {0.5f, 0.5f, 0.125f, 0.25f},                             // the far side fades halfway
      {0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    MixVoice v;
    v.sound = Sound(std::vector<float>(64, 0.5f));
    v.volume = c.volume;
    v.pan = c.pan;
    std::vector<float> out(2 * 8, 0.0f);
    ASSERT_TRUE(MixVoiceInto(v, out.data(), 8, 44100));
    for (int f = 0; f < 8; ++f) {
      EXPECT_FLOAT_EQ(out[2 * f], c.left) << "volume " << c.volume << " pan " << c.pan;
      EXPECT_FLOAT_EQ(out[2 * f + 1], c.right) << "volume " << c.volume << " pan " << c.pan;
    }
  }
}

TEST(Mixer, RateResamplesAndAdvances) {
  struct Case {
    float rate;
    int soundRate;
    double step;  // source frames per output frame
  } cases[] = {
      {1.0f, 44100, 1.0},  {2.0f, 44100, 2.0},
      {0.5f, 44100, 0.5},  {1.0f, 22050, 0.5},  // a low-rate file is stretched to the output rate
      {1.5f, 22050, 0.75},
  };
  for (const Case& c : cases) {
    MixVoice v;
    v.sound = Sound(Ramp(100), 1, c.soundRate);
    v.rate = c.rate;
    std::vector<float> out(2 * 10, 0.0f);
    ASSERT_TRUE(MixVoiceInto(v, out.data(), 10, 44100));
    for (int f = 0; f < 10; ++f) {
      float want = static_cast<float>(f * c.step / 128.0);  // linear between frames
      EXPECT_NEAR(out[2 * f], want, 1e-5) << "rate " << c.rate << " frame " << f;
      EXPECT_NEAR(out[2 * f + 1], want, 1e-5);
    }
    EXPECT_NEAR(v.pos, 10 * c.step, 1e-9);
  }
}

TEST(Mixer, RateZeroIsSilentAndEndsAllButALoop) {
  // A note at rate 0 must not hold its channel for ever; a loop may go on later.
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "one-shot");
    MixVoice v;
    v.sound = Sound(std::vector<float>(16, 0.8f), 1, 44100, loop);
    v.rate = 0;
    v.pos = 3;
    std::vector<float> out(2 * 32, 0.0f);
    EXPECT_EQ(MixVoiceInto(v, out.data(), 32, 44100), loop);
    for (float s : out) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v.pos, 3);
  }
}

TEST(Mixer, SoundEndsAfterItsLengthAndAddsNothingAfter) {
  MixVoice v;
  v.sound = Sound({0.125f, 0.25f, 0.375f, 0.5f});
  std::vector<float> out(2 * 10, 0.0f);
  EXPECT_FALSE(MixVoiceInto(v, out.data(), 10, 44100));
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[6], 0.5f);
  for (int i = 8; i < 20; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  std::vector<float> again(2 * 4, 0.0f);
  EXPECT_FALSE(MixVoiceInto(v, again.data(), 4, 44100));
  for (float s : again) EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, LoopingSoundWrapsAround) {
  MixVoice v;
  v.sound = Sound({0.125f, 0.25f, 0.375f, 0.5f}, 1, 44100, true);
  std::vector<float> out(2 * 10, 0.0f);
  EXPECT_TRUE(MixVoiceInto(v, out.data(), 10, 44100));
  for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[2 * f], 0.125f * (f % 4 + 1)) << f;
}

TEST(Mixer, StereoSoundKeepsItsSidesAndAddsToWhatIsThere) {
  MixVoice v;
  v.sound = Sound({0.25f, -0.5f, 0.25f, -0.5f}, 2);
  std::vector<float> out = {0.125f, 0.125f, 0.125f, 0.125f};
  MixVoiceInto(v, out.data(), 2, 44100);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[1], -0.375f);
  EXPECT_FLOAT_EQ(out[2], 0.375f);
  EXPECT_FLOAT_EQ(out[3], -0.375f);
}

TEST(Mixer, ChannelSettingsAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float (*clamp)(float);
    float in, out;
  } cases[] = {
      {MixClampVolume, 0.5f, 0.5f}, {MixClampVolume, 2.0f, 1.0f}, {MixClampVolume, -1.0f, 0.0f},
      {MixClampVolume, nan, 0.0f},  {MixClampPan, -3.0f, -1.0f},  {MixClampPan, 3.0f, 1.0f},
      {MixClampPan, nan, 0.0f},     {MixClampRate, -1.0f, 0.0f},  {MixClampRate, 4.0f, 4.0f},
      {MixClampRate, nan, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.clamp(c.in), c.out) << c.in;
}

TEST(Mixer, StartAndEndFramesPlaceAVoiceInsideItsBuffer) {
  struct Case {
    long long start, end;  // stream frames; the buffer holds 100 to 109
    int first, last;       // the frames of the buffer that sound, -1 for none
    bool more;
  } cases[] = {
      {104, -1, 4, 9, true},    // starts inside
      {90, -1, 0, 9, true},     // overdue: at once
      {110, -1, -1, -1, true},  // the next buffer's
      {-1, 107, 0, 6, false},   // cut inside
      {102, 105, 2, 4, false}, {-1, 100, -1, -1, false},
  };
  for (const Case& c : cases) {
    MixVoice v;
    v.sound = Sound(std::vector<float>(50, 0.5f));
    v.startFrame = c.start;
    v.endFrame = c.end;
    std::vector<float> out(2 * 10, 0.0f);
    EXPECT_EQ(MixVoiceFrom(v, out.data(), 10, 100, 44100), c.more) << c.start << " " << c.end;
    for (int f = 0; f < 10; ++f)
      EXPECT_EQ(out[2 * f] != 0, f >= c.first && f <= c.last && c.first >= 0) << c.start << " frame " << f;
  }
}

// Sounds asked for at known moments, some handed a due time up to a frame
// (15 ms) before the call, while the mixer thread runs up to 8 ms late: once
// the clock has seen a second of buffers, each lands at its moment plus one
// fixed latency, within a millisecond.
TEST(Mixer, StartsLandAtTheirTimesPlusAFixedLatency) {
  const int rate = 44100, buffer = 1024;
  MixClock clock(rate, buffer + rate / 50);
  const auto click = Sound({1.0f});
  struct Ask {
    double due, call;
  };
  std::vector<Ask> asks;
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (double t = 1.0; t < 9.5; t += 0.05 + next(90) / 1000.0) asks.push_back({t, t + next(16) / 1000.0});
  std::vector<MixVoice> voices;
  std::vector<float> stream;
  size_t asked = 0;
  for (long long first = 0; first < 10LL * rate; first += buffer) {
    const double now = static_cast<double>(first) / rate + next(8000) / 1e6;
    for (; asked < asks.size() && asks[asked].call < now; ++asked) {
      MixVoice v;
      v.sound = click;
      v.startFrame = clock.StartFrame(asks[asked].due);
      voices.push_back(v);
    }
    clock.Mixing(now, first);
    std::vector<float> out(2 * buffer, 0.0f);
    std::erase_if(voices, [&](MixVoice& v) { return !MixVoiceFrom(v, out.data(), buffer, first, rate); });
    stream.insert(stream.end(), out.begin(), out.end());
  }
  std::vector<double> landed;
  for (size_t f = 0; f < stream.size() / 2; ++f)
    if (stream[2 * f] > 0.5f) landed.push_back(static_cast<double>(f) / rate);
  ASSERT_EQ(landed.size(), asked) << "starts lost or merged";
  std::vector<double> latencies;
  for (size_t i = 0; i < landed.size(); ++i) latencies.push_back(landed[i] - asks[i].due);
  std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
  const double latency = latencies[latencies.size() / 2];
  EXPECT_NEAR(latency, (buffer + rate / 50.0) / rate, 0.009) << "not the latency asked for";
  for (size_t i = 0; i < landed.size(); ++i)
    EXPECT_NEAR(landed[i] - asks[i].due, latency, 0.001) << "start " << i << " asked at " << asks[i].due;
}

TEST(Mixer, LimiterLeavesAQuietMixAndHoldsALoudOneUnderFullScale) {
  MixLimiter limiter;
  std::vector<float> quiet(2 * 512);
  for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.99f * static_cast<float>(std::sin(0.03 * i));
  std::vector<float> out = quiet;
  limiter.Apply(out.data(), 512, 44100);
  EXPECT_EQ(out, quiet) << "a mix under full scale is changed";

  // Three times full scale for a while, then quiet again.
  std::vector<float> loud(2 * 44100);
  for (size_t f = 0; f < loud.size() / 2; ++f) {
    const float s = (f < 4410 ? 3.0f : 0.5f) * static_cast<float>(std::sin(0.05 * f));
    loud[2 * f] = s;
    loud[2 * f + 1] = -s;
  }
  std::vector<float> limited = loud;
  float lastGain = 1;
  for (int at = 0; at < 44100; at += 512) {
    const int n = std::min(512, 44100 - at);
    limiter.Apply(limited.data() + 2 * at, n, 44100);
    EXPECT_LE(std::fabs(limiter.Gain() - lastGain), 1.0f) << at;
    lastGain = limiter.Gain();
  }
  float peak = 0, largestStep = 0;
  for (size_t f = 0; f < loud.size() / 2; ++f) {
    peak = std::max(peak, std::fabs(limited[2 * f]));
    if (f > 0 && std::fabs(loud[2 * f]) > 0.01f && std::fabs(loud[2 * f - 2]) > 0.01f)
      largestStep =
          std::max(largestStep, std::fabs(limited[2 * f] / loud[2 * f] - limited[2 * f - 2] / loud[2 * f - 2]));
  }
  EXPECT_LE(peak, kMixCeiling + 1e-6f) << "passes the ceiling";
  EXPECT_GT(peak, 0.9f) << "pulled down further than needed";
  EXPECT_LT(largestStep, 0.05f) << "the gain jumps: a click";
  EXPECT_EQ(limiter.Gain(), 1.0f) << "does not recover";
  out = quiet;
  limiter.Apply(out.data(), 512, 44100);
  EXPECT_EQ(out, quiet) << "a quiet mix after a loud one is changed";
}

TEST(Keys, SdlKeysMapToVirtualKeyNumbers) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 65},
      {SDL_SCANCODE_Z, SDLK_z, 90},
      {SDL_SCANCODE_Q, SDLK_a, 65},          // AZERTY: the key that types "a" is A
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},  // digits keep their place on any layout
      {SDL_SCANCODE_0, SDLK_0, 48},
      {SDL_SCANCODE_F1, SDLK_F1, 112},
      {SDL_SCANCODE_F4, SDLK_F4, 115},
      {SDL_SCANCODE_F12, SDLK_F12, 123},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 160},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 161},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 162},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 163},
      {SDL_SCANCODE_LALT, SDLK_LALT, 164},
      {SDL_SCANCODE_RALT, SDLK_RALT, 165},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
      {SDL_SCANCODE_UP, SDLK_UP, 38},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
      {SDL_SCANCODE_TAB, SDLK_TAB, 9},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    SDL_Keysym k{};
    k.scancode = c.scancode;
    k.sym = c.sym;
    EXPECT_EQ(sdl_VirtualKey(k), c.vk) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(Keys, TypedTextDecodesToLatin1) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  } cases[] = {
      {"Ab1", {65, 98, 49}},
      {"\xC3\xA9", {233}},  // é
      {"\xC3\xBF", {255}},  // ÿ, the last Latin-1 character
      {"a\xE2\x82\xAC"
       "b",
       {97, 98}},                   // € has no Latin-1 code
      {"\xF0\x9F\x98\x80!", {33}},  // four-byte character dropped
      {"\xC3", {}},                 // cut short
      {"\xC1\x81x", {120}},         // overlong form of "A"
      {"\x80\xFFz", {122}},         // stray bytes
      {"\xC3(", {40}},              // broken sequence
  };
  for (const Case& c : cases) EXPECT_EQ(sdl_DecodeTyped(c.utf8), c.codes) << c.utf8;
}

TEST(AppShell, AppDirIsTheExecutablesFolder) {
  std::string dir = AppDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(access((dir + "realinput_units").c_str(), X_OK), 0) << dir;
  // Whatever the current folder is.
  std::string before = std::filesystem::current_path();
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(AppDir(), dir);
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(Clock, CountsFromTheProcessStart) {
  int start = MilliSecs();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, 60000) << "not the system's uptime";
  Delay(30);
  int after = MilliSecs();
  EXPECT_GE(after - start, 30);
  EXPECT_LT(after - start, 2000);
  Delay(0);
  Delay(-5);  // no wait, no fault; a busy host may hold the thread a while
  EXPECT_LT(MilliSecs() - after, 1000);
}

TEST(Clock, DelayEndsOnTheTickItCounts) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  struct Case {
    int atMicros, ms, endMillis;
  };
  const Case cases[] = {
      {0, 1, 1},      {300, 1, 1},     {999, 1, 1},    {1000, 1, 2},
      {41700, 1, 42}, {41700, 15, 56}, {14999, 1, 15}, {2500000, 1500, 4000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelayEnd(ClockStart() + microseconds(c.atMicros), c.ms), ClockStart() + milliseconds(c.endMillis))
        << "Delay(" << c.ms << ") called " << c.atMicros << " us after the clock's start";
}

TEST(Clock, DelayCalledLateInAMillisecondEndsOnTheNextTick) {
  // Called 0.7 ms after a tick, Delay(1) sleeps to the next tick: 0.3 ms. A
  // sleep of a whole millisecond from the call never returns sooner than
  // 1 ms, and so makes every paced frame end up to a millisecond after its
  // tick. A busy host wakes sleepers late, so the verdict is one early return
  // in many tries; none may end before its tick.
  using namespace std::chrono;
  using Ms = duration<double, std::milli>;
  double shortest = 1e9;
  int tries = 0;
  for (const auto bound = steady_clock::now() + seconds(30); tries < 2000 && steady_clock::now() < bound;) {
    const auto target = ClockStart() + milliseconds(MilliSecs() + 1) + microseconds(700);
    while (steady_clock::now() < target) {
    }
    const auto called = steady_clock::now();
    const auto into = Ms(called - ClockStart()).count();
    if (into - std::floor(into) < 0.5) continue;  // preempted past the point: no test of the rounding
    ++tries;
    const auto tick = DelayEnd(called, 1);
    Delay(1);
    const auto back = steady_clock::now();
    ASSERT_TRUE(back >= tick) << "Delay(1) returned " << Ms(tick - back).count() << " ms before its tick";
    shortest = std::min(shortest, Ms(back - called).count());
    if (shortest < 0.9) break;
  }
  EXPECT_LT(shortest, 0.9) << "ms, the shortest of " << tries << " calls of Delay(1) 0.7 ms after a tick";
}

}  // namespace
