// The software mixer through SDL's disk driver, whose file holds every frame
// it mixed: starts handed due times land that far apart, a quiet sound comes
// out as it is and a sum far past full scale stays under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "support/wav.h"
#include "wav_fixture.h"

namespace {

constexpr int kRate = 44100;

// Everything the driver wrote, once it is closed: float stereo frames.
std::vector<float> Written() {
  SetAudioDriver("Null");
  std::ifstream in(std::getenv("SDL_DISKAUDIOFILE"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), out.size() * sizeof(float), reinterpret_cast<char*>(out.data()));
  return out;
}

int Sound(const std::string& name, const std::vector<std::int16_t>& samples) {
  return LoadSound(support::WriteWav(TempAudioDir() + name, samples, kRate));
}

TEST(DiskMixer, StartsLandAtTheirDueTimesAndTheSumStaysUnderFullScale) {
  ASSERT_TRUE(SetAudioDriver("FreeAudio SDL"));
  std::vector<std::int16_t> clickSamples(64, 0), quietSamples(4410), loudSamples(8820);
  clickSamples[0] = 16384;
  for (size_t i = 0; i < quietSamples.size(); ++i)
    quietSamples[i] = static_cast<std::int16_t>(9000 * std::sin(0.02 * static_cast<double>(i)));
  for (size_t i = 0; i < loudSamples.size(); ++i)
    loudSamples[i] = static_cast<std::int16_t>(30000 * std::sin(0.05 * static_cast<double>(i)));
  const int click = Sound("click.wav", clickSamples), quiet = Sound("quiet.wav", quietSamples),
            loud = Sound("loud.wav", loudSamples);
  ASSERT_NE(click, 0);
  SDL_Delay(200);  // the mixer has run a few buffers

  // Four clicks asked for at once: three handed due times 12 and 6 ms back
  // and now, one plain.
  int ch[4];
  for (int& c : ch) c = CueSound(click);
  const int now = MilliSecs();
  ResumeChannel(ch[0], now - 12);
  ResumeChannel(ch[1], now - 6);
  ResumeChannel(ch[2], now);
  ResumeChannel(ch[3]);
  SDL_Delay(300);
  PlaySound(quiet);
  SDL_Delay(300);
  for (int k = 0; k < 8; ++k) PlaySound(loud);  // eight at full volume
  SDL_Delay(400);
  const std::vector<float> out = Written();

  std::vector<double> clicks;  // ms into the file
  size_t f = 0;
  for (; f < out.size() / 2 && clicks.size() < 4; ++f)
    if (out[2 * f] > 0.2f) clicks.push_back(1000.0 * static_cast<double>(f) / kRate);
  ASSERT_EQ(clicks.size(), 4u) << "clicks lost or merged";
  EXPECT_NEAR(clicks[1] - clicks[0], 6, 0.05);
  EXPECT_NEAR(clicks[2] - clicks[0], 12, 0.05);
  EXPECT_GE(clicks[3] - clicks[0], 12 - 0.05) << "a plain start is not sooner than its call";
  EXPECT_LE(clicks[3] - clicks[0], 13 + 1) << "a plain start is not later than its call plus a millisecond";

  // the quiet tone, sample for sample, from its first sample that is not 0
  while (f < out.size() / 2 && out[2 * f] == 0) ++f;
  ASSERT_LT(f + quietSamples.size(), out.size() / 2) << "the quiet tone is missing";
  for (size_t i = 1; i < quietSamples.size(); ++i)
    ASSERT_EQ(out[2 * (f + i - 1)], quietSamples[i] / 32768.0f) << "the quiet tone is changed at " << i;
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.8f) << "the loud tones are missing";
  EXPECT_LT(peak, 1.0f) << "full scale";
}

}  // namespace
