// Level generator: the holes of one round from the game seed and the round.
#include <cstdint>
#include <memory>

#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/random.h"
#include "play/play.h"

namespace {
// Lays out a round's holes from a generator seeded with the game seed and the round, so calling
// NewGroup again with the same two values, game mode and screen size repeats the layout.
// RestartStep uses this to replay a round. Adding, dropping or reordering a random draw changes
// the layouts.
bool PlayColour(int c) { return c == COL_RED || c == COL_GREEN || c == COL_LIGHT_BLUE || c == COL_PURPLE; }
}  // namespace

int NewGroup(int round, int seed) {
  ClearList(holes);
  didbonus = 0;
  // wraps in 32 bits like the original arithmetic, without signed overflow
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(seed) + 91u * static_cast<std::uint32_t>(round) * static_cast<std::uint32_t>(round);
  SeedRnd(static_cast<int>(mixed));

  int k = 3;
  if (GameMode == 1) k = 5;
  if (GameMode == 2) k = 8;
  // k is the number of holes per colour, 4 * k in all. In game mode 0, rounds 1 to 4 get k = 3, 5,
  // 2 and 2, so 12, 20, 8 and 8 holes.
  const int m = round % 4;
  if (m == 2) k += 2;
  if (m == 3) k -= 1;
  const bool bonus = (m == 0);
  if (m == 0) k -= 1;

  int bonus1 = 0, bonus2 = 0;
  if (bonus) {
    do bonus1 = Rand(COL_RED, COL_PURPLE);
    while (!PlayColour(bonus1));
    do bonus2 = Rand(COL_RED, COL_PURPLE);
    while (!PlayColour(bonus2) || bonus2 == bonus1);
  }

  for (int n = 1; n <= 4 * k; ++n) {
    auto ho = std::make_shared<le>();
    ho->x = static_cast<float>(Rand(100, VScrw - 100));
    ho->y = static_cast<float>(Rand(100, VScrh - 100));
    ho->vorr = static_cast<float>(Rnd(2, 2.5));
    ho->pull = ho->vorr * 64.0f;
    ho->size = ho->vorr * 16.0f;
    ho->c = COL_RED;
    ho->dead = 0;
    // Gives -37 to -170, so holes appear at different times, and each passes the -5 at which
    // HoleTurn plays its sound.
    ho->show = -(7 * Rand(1, 20) + 30);
    ho->gx = 0;
    ho->gy = 0;
    if (round > 4) {
      if (Rand(0, 13) == 1) {
        ho->gx = static_cast<float>(Rnd(-3, 3));
        ho->gy = static_cast<float>(Rnd(-3, 3));
      }
    }
    if (n > k) ho->c = COL_GREEN;
    if (n > 2 * k) ho->c = COL_LIGHT_BLUE;
    if (n > 3 * k) ho->c = COL_PURPLE;
    if (bonus) {
      ho->c = bonus1;
      if (Rand(0, 1) == 1) ho->c = bonus2;
    }
    ho->t = 1;
    ListAddLast(holes, ho);
  }
  return 0;
}
