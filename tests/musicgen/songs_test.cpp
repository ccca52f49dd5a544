// The three shipped songs: their rules keep to one key, and rendered they
// sound, on the row grid, and unlike each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "musicgen/musicgen.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "render.h"

namespace {

const char* const kSongs[] = {"QelPlat", "Dorvo", "Pipeline"};
const int kSeeds[] = {17, 1, 64};

using ShippedSongs = musictest::ShippedFiles;

// Semitones above "q" of a note character.
int Semitones(char c) { return static_cast<int>(std::lround(12 * std::log2(QelM_NoteVal(std::string(1, c))))); }

std::vector<std::string> Lines(int section) {
  std::vector<std::string> out;
  for (int n = 1; n <= QelM_Many[section]; ++n) out.push_back(QelM_Set[static_cast<size_t>(section * 1000 + n)]);
  return out;
}

TEST_F(ShippedSongs, EveryNoteOverEveryChordLiesInOneKey) {
  for (const char* song : kSongs) {
    SCOPED_TRACE(song);
    QelM_NewSong(song, 1, 125);
    for (int s = 0; s < 5; ++s) EXPECT_GE(QelM_Many[s], 3) << "section " << s << " has too few lines to vary";

    std::set<int> roots;
    for (const auto& chord : Lines(1)) {
      EXPECT_EQ(chord.size() % 4, 0u) << "\"" << chord << "\" does not fill whole patterns";
      for (char c : chord) {
        ASSERT_NE(QelM_NoteVal(std::string(1, c)), 0.0f) << "chord \"" << chord << "\"";
        roots.insert(Semitones(c));
      }
    }
    EXPECT_GE(roots.size(), 3u) << "the chords should move";
    for (const auto& drums : Lines(0)) {
      EXPECT_EQ(64 % drums.size() == 0 || drums.size() % 64 == 0, true) << "\"" << drums << "\"";
      for (char c : drums) EXPECT_TRUE((c >= '1' && c <= '8') || c == '.') << "\"" << drums << "\"";
    }
    std::set<int> classes;
    for (int s = 2; s <= 4; ++s)
      for (const auto& line : Lines(s)) {
        EXPECT_TRUE(64 % line.size() == 0 || line.size() % 64 == 0) << "\"" << line << "\" breaks the bars";
        for (char c : line) {
          if (c == '.') continue;
          ASSERT_NE(QelM_NoteVal(std::string(1, c)), 0.0f) << "'" << c << "' in \"" << line << "\"";
          for (int root : roots) classes.insert(((Semitones(c) + root) % 12 + 12) % 12);
        }
      }
    // some transposition of the major scale holds every pitch that sounds
    const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    bool inKey = false;
    for (int key = 0; key < 12 && !inKey; ++key) {
      std::set<int> scale;
      for (int m : major) scale.insert((m + key) % 12);
      inKey = std::includes(scale.begin(), scale.end(), classes.begin(), classes.end());
    }
    EXPECT_TRUE(inKey) << classes.size() << " pitch classes sound";
  }
}

// Share of the rises of the signal's energy (over 16 ms, in 1 ms steps) that
// fall in the 16 ms after a row's time, rows being due every 62 ms from
// firstRow on; spread evenly it would be a quarter.
double RiseShareOnRows(const musictest::Rendered& r, int firstRow) {
  std::vector<double> energy;
  auto at = [&](size_t ms) { return 2 * (ms * static_cast<size_t>(r.rate) / 1000); };
  for (size_t b = 0; at(b + 1) <= r.stereo.size(); ++b) {
    double e = 0;
    for (size_t j = at(b); j < at(b + 1); ++j) e += r.stereo[j] * r.stereo[j];
    energy.push_back(e);
  }
  double window = 0, last = 0, onRows = 0, all = 0;
  for (size_t b = 0; b < energy.size(); ++b) {
    window += energy[b] - (b >= 16 ? energy[b - 16] : 0);
    const double rise = std::max(0.0, window - last);
    last = window;
    all += rise;
    if (((static_cast<int>(b) - firstRow) % 62 + 62) % 62 < 16) onRows += rise;
  }
  return all > 0 ? onRows / all : 0;
}

TEST_F(ShippedSongs, RenderedTheySoundOnTheRowGridAndDiffer) {
  std::vector<std::vector<float>> envelopes;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kSongs[i]);
    headless::SetClock(0);
    // 1 ms frames: a row plays 1 ms after it falls due, at 251 + 62 r ms
    const auto r = musictest::RenderSong(kSongs[i], kSeeds[i], 125, 16.0, 1);
    double sum = 0, peak = 0;
    for (float v : r.stereo) {
      sum += double(v) * v;
      peak = std::max(peak, double(std::fabs(v)));
    }
    const double rms = std::sqrt(sum / double(r.stereo.size()));
    // at the default volumes, a quarter of full; loudness_test holds full volume
    EXPECT_GT(rms, 0.015) << "too quiet";
    EXPECT_LT(peak, 1.0) << "clips";

    EXPECT_GT(r.noteTimes.size(), 16u * 4) << "about a note a row or more";
    EXPECT_GE(*std::min_element(r.noteTimes.begin(), r.noteTimes.end()), 0.250) << "nothing before the lead-in";
    // slow attacks, echoes and beating rise between the rows too
    const double onRows = RiseShareOnRows(r, 251), halfOff = RiseShareOnRows(r, 251 + 31);
    EXPECT_GT(onRows, 0.35);
    EXPECT_GT(onRows, 2 * halfOff) << "half a row off the grid: " << halfOff;

    std::vector<float> env;
    for (size_t f = 0; f + 2 * 441 <= r.stereo.size(); f += 2 * 441) {
      double e = 0;
      for (size_t j = 0; j < 2 * 441; ++j) e += std::fabs(r.stereo[f + j]);
      env.push_back(static_cast<float>(e));
    }
    envelopes.push_back(env);
  }
  auto correlation = [](const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= double(n);
    mb /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
      ab += (a[i] - ma) * (b[i] - mb);
      aa += (a[i] - ma) * (a[i] - ma);
      bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
  };
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_LT(correlation(envelopes[static_cast<size_t>(i)], envelopes[static_cast<size_t>(j)]), 0.8)
          << kSongs[i] << " and " << kSongs[j];
}

}  // namespace
