// A history of a million records, a file of about 96 MB as the game writes
// it: the title shows at most 2 s later than with an empty history, the save
// after a game takes at most 2 s, and no record is lost but those the panel
// prunes by its rule. Figures of the wall clock, printed with the machine's
// load and the host's steal share beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "wholerun.h"

namespace {

constexpr int kRecords = 1000000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The one-minute load, and the steal share of /proc/stat since the last call.
std::string Load() {
  double one = 0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &one) != 1) one = 0;
    std::fclose(f);
  }
  static unsigned long long lastAll = 0, lastSteal = 0;
  unsigned long long v[8] = {}, all = 0;
  if (std::FILE* f = std::fopen("/proc/stat", "r")) {
    if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                    &v[7]) != 8)
      v[7] = 0;
    std::fclose(f);
  }
  for (unsigned long long x : v) all += x;
  const double steal =
      all > lastAll ? 100.0 * static_cast<double>(v[7] - lastSteal) / static_cast<double>(all - lastAll) : 0;
  lastAll = all;
  lastSteal = v[7];
  char out[80];
  std::snprintf(out, sizeof out, "load %.2f, steal %.1f %%", one, steal);
  return out;
}

struct Old {
  int i;  // 0 is the newest
  int mode;
  std::int64_t score;
  std::int64_t stamp;
  std::string line;  // its record line as the writer puts it
};

class LargeHistory : public WholeRun {
 protected:
  // Difficulties in turn, scores spread over 0..99999 (each one about ten
  // times), stamps falling from the start of 2020.
  void WriteHistory() {
    ResetRecords();  // the game of the run before
    const std::int64_t base = Timestamp("01 Jan 2020");
    for (int i = 0; i < kRecords; ++i) {
      auto s = std::make_shared<Scores>();
      s->GameMode = i % 3;
      s->Score = (static_cast<std::int64_t>(i) * 7919) % 100000;
      s->Timestamp = base - i;
      s->Name = "Player " + std::to_string(i % 1000);
      Highscores.AddLast(s);
      old_.push_back({i, s->GameMode, s->Score, s->Timestamp,
                      std::to_string(s->Score) + "|" + s->Name + "|0|" + std::to_string(s->Timestamp) + "|0|" +
                          std::to_string(s->GameMode) + "|0|0"});
    }
    tree_.UseAsFolders();
    std::filesystem::remove(scores_);
    SaveScores();
    ResetRecords();
  }
  // Seconds from the start to the first title frame and from the name
  // entry to the title after the game.
  void TimedRun(double& toTitle, double& afterGame) {
    gaveUp_ = leaving_ = false;
    support::FreshState();
    Clock::time_point naming{};
    const Clock::time_point start = Clock::now();
    QuitOneGame({[&] { toTitle = Seconds(start, Clock::now()); }, [&] { naming = Clock::now(); },
                 [&] { afterGame = Seconds(naming, Clock::now()); }});
  }
  std::vector<Old> old_;
};

TEST_F(LargeHistory, TitleAndSaveWithinTwoSecondsAndNoRecordLostButThePruned) {
  double emptyTitle = 0, emptyAfter = 0, title = 0, after = 0;
  Load();
  TimedRun(emptyTitle, emptyAfter);
  std::printf("empty history: title after %.2f s, title after the game's save %.2f s (%s)\n", emptyTitle, emptyAfter,
              Load().c_str());
  WriteHistory();
  std::printf("history of %d records, %lld bytes\n", kRecords,
              static_cast<long long>(std::filesystem::file_size(scores_)));
  Load();
  TimedRun(title, after);
  std::printf("large history: title after %.2f s, title after the game's save %.2f s (%s)\n", title, after,
              Load().c_str());
  EXPECT_LE(title - emptyTitle, 2.0);
  EXPECT_LE(after, 2.0);

  // Normal was shown: its 50 newest (the new game first) and its 25 best
  // stay; every record of the two other difficulties stays.
  std::vector<const Old*> normal;
  for (const Old& o : old_)
    if (o.mode == 1) normal.push_back(&o);
  std::vector<const Old*> best = normal;
  std::stable_sort(best.begin(), best.end(), [](const Old* a, const Old* b) { return a->score > b->score; });
  std::multiset<std::string> want;
  for (const Old& o : old_)
    if (o.mode != 1) want.insert(o.line);
  std::set<int> keptNormal;
  for (int k = 0; k < 49; ++k) keptNormal.insert(normal[k]->i);
  for (int k = 0; k < 25; ++k) keptNormal.insert(best[k]->i);
  for (int i : keptNormal) want.insert(old_[i].line);

  std::ifstream in(scores_, std::ios::binary);
  std::string line, first;
  std::multiset<std::string> got;
  for (long n = 0; std::getline(in, line); ++n) {
    if (n % 2 != 0) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 0) first = line;
    else got.insert(line);
  }
  EXPECT_EQ(first.substr(first.size() - 8), "|0|1|0|1") << "the new game is not the newest record";
  EXPECT_EQ(got.size(), want.size());
  const auto [lost, found] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
  if (lost != want.end() || found != got.end())
    ADD_FAILURE() << "a record lost or changed: " << (lost != want.end() ? *lost : "") << " where the file has "
                  << (found != got.end() ? *found : "");
}

}  // namespace
