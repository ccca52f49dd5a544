// The loudest moment the game can make, mixed offline with the software
// mixer's arithmetic at Master, Sound and Music 100: each song with the most
// effects the play starts together stays under full scale before the
// mixer's limiter, and the song alone stays loud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio_mixer.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "music_fixture.h"
#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "play/play.h"
#include "render.h"
#include "wavio.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameMs = 15;  // a paced frame
const char* const kSongs[] = {"QelPlat", "Dorvo", "Pipeline"};
const int kSeeds[] = {17, 1, 64};

std::shared_ptr<MixSound> Effect(const std::string& file) {
  DecodedSound d;
  EXPECT_TRUE(DecodeWAVFile(file, d)) << file;
  auto s = std::make_shared<MixSound>();
  s->rate = d.rate;
  s->channels = d.channels;
  s->samples = MixSamples(d.samples);
  return s;
}

// Adds a sound started at frame `at` of a stereo buffer.
void Add(std::vector<float>& out, const std::shared_ptr<MixSound>& s, long long at, float volume, float pan,
         float rate = 1) {
  MixVoice v;
  v.sound = s;
  v.volume = volume;
  v.pan = pan;
  v.rate = rate;
  const long long frames = static_cast<long long>(out.size() / 2) - at;
  if (frames > 0) MixVoiceInto(v, out.data() + 2 * at, static_cast<int>(frames), kRate);
}

// The frames, counted from a round's start, at which its holes' swells
// start: a hole plays it when its countdown, from -(7 r + 30), reaches -5.
std::vector<int> SwellFrames(int round, int seed) {
  NewGroup(round, seed);
  std::vector<int> at;
  holes.Each([&](const std::shared_ptr<le>& h) { at.push_back(-h->show - 5); });
  return at;
}

class LoudestMoment : public musictest::ShippedFiles {
 protected:
  void SetUp() override {
    ShippedFiles::SetUp();
    Options[OPT_MASTER_VOLUME] = Options[OPT_MUSIC_VOLUME] = Options[OPT_EFFECTS_VOLUME] = 100;
  }
};

std::shared_ptr<MixSound> GameEffect(int n) {
  return Effect(TEST_FILES_DIR "/" GAME_SERIAL_DIR "/00" + std::to_string(n) + ".wav");
}

template <class T>
double Peak(const std::vector<T>& x) {
  double p = 0;
  for (T v : x) p = std::max(p, std::fabs(double(v)));
  return p;
}

// The round start with the most swells at once: "More" gives 40 holes in
// round 2, each with one of 20 countdowns; of 200 seeds the one whose swells
// sum highest. The play fires nothing while holes still appear.
std::vector<float> RoundStart() {
  const auto swell = GameEffect(8);
  GameMode = 2;
  std::vector<float> best;
  for (int seed = 0; seed < 200; ++seed) {
    std::map<int, int> groups;
    for (int f : SwellFrames(2, seed)) ++groups[f];
    std::vector<float> out(static_cast<size_t>((groups.rbegin()->first * kFrameMs / 1000.0 + 1.2) * kRate) * 2, 0.0f);
    for (auto [f, n] : groups) Add(out, swell, static_cast<long long>(f) * kFrameMs * kRate / 1000, float(n), 0);
    if (Peak(out) > Peak(best)) best = std::move(out);
  }
  return best;
}

// One frame of play: a shot, two bursts (the loudest pop at half volume,
// fully to either side, each with a shot at the far ends of its random rate)
// and the badge sound.
std::vector<float> OneFrame() {
  std::shared_ptr<MixSound> pop;
  for (int n = 3; n <= 7; ++n) {
    auto s = GameEffect(n);
    if (!pop || Peak(s->samples) > Peak(pop->samples)) pop = s;
  }
  const auto shot = GameEffect(2), badge = Effect(TEST_FILES_DIR "/Common/badgeget.wav");
  std::vector<float> out(static_cast<size_t>(2 * kRate) * 2, 0.0f);
  Add(out, shot, 0, 1, 0);
  Add(out, pop, 0, 0.5f, -1);
  Add(out, shot, 0, 1, 0, 0.7f);
  Add(out, pop, 0, 0.5f, 1);
  Add(out, shot, 0, 1, 0, 1.3f);
  Add(out, badge, 0, 1, 0);
  return out;
}

TEST_F(LoudestMoment, EverySongWithTheMostEffectsStaysUnderFullScale) {
  const std::vector<float> stacks[2] = {RoundStart(), OneFrame()};
  const char* const names[2] = {"a round start", "a frame of play"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kSongs[i]);
    headless::SetClock(0);
    const auto song = musictest::RenderSong(kSongs[i], kSeeds[i], 125, 30.0, kFrameMs);
    double sum = 0;
    for (float v : song.stereo) sum += double(v) * v;
    const double rmsDb = 10 * std::log10(sum / double(song.stereo.size()));
    std::printf("%s at 100: rms %.1f dBFS, peak %.3f\n", kSongs[i], rmsDb, Peak(song.stereo));
    EXPECT_GT(rmsDb, -24.0) << "the song at 100 is too quiet";
    for (int k = 0; k < 2; ++k) {
      // laid over the song from every frame on
      const std::vector<float>& stack = stacks[k];
      double peak = 0;
      const size_t stackFrames = stack.size() / 2, songFrames = song.stereo.size() / 2;
      for (size_t at = 0; at + stackFrames <= songFrames; at += kFrameMs * kRate / 1000)
        for (size_t j = 0; j < stack.size(); ++j)
          peak = std::max(peak, double(std::fabs(song.stereo[2 * at + j] + stack[j])));
      std::printf("  with %s (peak %.3f alone): peak %.3f\n", names[k], Peak(stack), peak);
      EXPECT_LT(peak, 32767.0 / 32768.0) << names[k] << " reaches full scale";
    }
  }
}

}  // namespace
