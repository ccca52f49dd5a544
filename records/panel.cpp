// Score-history panel of the title screen: its selection state and the
// best-records table of the chosen mode.
#include <algorithm>

#include "records/records.h"

int Graph(int slide, int mode, int level, int flags) {
  (void)slide;
  drawscore.reset();
  std::vector<std::shared_ptr<Scores>> match;
  int complete = 0;
  Highscores.Each([&](const std::shared_ptr<Scores>& s) {
    if (!s || s->GameMode != mode || s->Level != level || s->GameFlags != flags) return;
    match.push_back(s);
    if (s->Best[30] == 1) complete = 1;
  });
  if (GetTheLastOne == 1 && !match.empty()) HoldMe = 1;
  GetTheLastOne = 0;

  std::stable_sort(match.begin(), match.end(),
                   [](const std::shared_ptr<Scores>& a, const std::shared_ptr<Scores>& b) { return a->Score > b->Score; });
  HighTable.fill(nullptr);
  for (size_t k = 0; k < match.size() && k < 25; ++k) HighTable[k + 1] = match[k];
  return complete;
}
