// Round flow: par and refill, the next round, the level complete screen, the
// heads-up line with the R key, restarts, game over and its banner.
#include <string>

#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"
#include "play/game.h"

// Decides when a round is won, replayed or lost, from the shots left and from what remains in
// holes and tails. RoundStep runs first in the frame and starts the next round once both lists are
// empty; HeadsUp may then zero the shots, and RestartStep acts on that. roundshots is set whenever
// an attempt begins, so roundshots minus shots is the number used in it.
int RoundPar(int round) {
  int par = 5;
  if (GameMode == 0) par = 4;
  if (GameMode == 2) par = 6;
  if (round % 4 == 0) par = 2;
  return par;
}

// Each shot saved under par earns two extra: par 4 with 2 used refills 8, while 4 or more used
// refills 4.
int RoundRefill(int par, int used) {
  if (used < par) return par + 2 * (par - used);
  return par;
}

void RoundStep(GameState& gs) {
  Blend(ALPHABLEND);
  gs.par = RoundPar(gs.round);
  gs.refill = RoundRefill(gs.par, gs.roundshots - gs.shots);
  if (CountList(holes) == 0 && CountList(tails) == 0) {
    gs.round = gs.round + 1;
    gs.shots = gs.shots + gs.refill;
    NewGroup(gs.round, gs.seed);
    if (gs.shots > 50) gs.shots = 50;
    // Taken after the cap of 50, so the new round starts with 0 shots used.
    gs.roundshots = gs.shots;
  }
  // NewGroup has just filled the list if a round began above, so this screen shows only while the
  // last trails fade.
  if (CountList(holes) == 0 && CountList(tails) > 0) LevelComplete(gs);
}

void LevelComplete(const GameState& gs) {
  const int cx = VScrw / 2, h = VScrh / 2;
  const int used = gs.roundshots - gs.shots;
  ResetDraw();
  UseFont(1, 6);
  SetCol(180, 255, 180, 1);
  Text(cx, h - 100, "Level Complete", ALIGN_CENTRE, ALIGN_CENTRE);
  SetCol(180, 180, 255, 1);
  Text(cx, h, "Shot Bonus", ALIGN_CENTRE, ALIGN_CENTRE);
  Text(cx, h + 50, Str(gs.shots * 100), ALIGN_CENTRE, ALIGN_CENTRE);
  // This runs on each frame of the screen, so the flag makes the bonus pay once. The refill isn't
  // in gs.shots yet and earns nothing.
  if (didbonus == 0) {
    didbonus = 1;
    AddScore(gs.shots * 100);
  }
  UseFont(1, 4);
  SetCol(255, 180, 180, 1);
  Text(cx, h + 200, "Level took " + Str(used) + " shots (Par : " + Str(gs.par) + ")", ALIGN_CENTRE, ALIGN_CENTRE);
  SetCol(255, 255, 180, 1);
  Text(cx, h + 280, "Next level : " + Str(gs.refill) + " extra shots", ALIGN_CENTRE, ALIGN_CENTRE);
  if (used < gs.par) Text(cx, h + 320, Str(gs.par - used) + " under par", ALIGN_CENTRE, ALIGN_CENTRE);
}

std::string HudLine(int shots, int lives, int score) {
  // Padding on the left and then cutting from the right gives fixed widths: 7 shots, 3 lives and
  // score 1250 read "07 (3) 0000001250".
  return Right("00" + Str(shots), 2) + " (" + Str(lives) + ") " + Right("0000000000" + Str(score), 10);
}

void HeadsUp(GameState& gs) {
  ResetDraw();
  UseFont(1, 4);
  SetCol(255, 255, 255, 1);
  Text(VScrw / 2, 16, HudLine(gs.shots, gs.lives, score), ALIGN_CENTRE, ALIGN_CENTRE);
  // RestartStep also wants R released, so holding the key can't use up several lives.
  if (KeyDown(KEY_R)) gs.shots = 0;
}

void RestartStep(GameState& gs) {
  const int cx = VScrw / 2, cy = VScrh / 2;
  // each chain stops at its first failing test, as the counts and key reads must
  if (gs.shots == 0 && CountList(holes) > 0 && CountList(tails) == 0 && gs.lives > 0 && !KeyDown(KEY_R)) {
    gs.lives = gs.lives - 1;
    // A replay gets one shot more than the attempt before, 10 then 11. Being above 0, it also
    // keeps the game-over test below from firing in the frame that spends the last life.
    gs.shots = gs.roundshots + 1;
    gs.roundshots = gs.roundshots + 1;
    NewGroup(gs.round, gs.seed);
  }
  if (gs.shots == 0 && CountList(holes) > 0 && CountList(tails) == 0 && gs.lives == 0 && !KeyDown(KEY_R))
    gs.endcode = 1;
  if (gs.shots == 0 && CountList(holes) > 0) {
    ResetDraw();
    UseFont(1, 6);
    SetCol(180, 255, 180, 1);
    Text(cx, cy - 100, "Too Bad", ALIGN_CENTRE, ALIGN_CENTRE);
    SetCol(180, 180, 255, 1);
    if (gs.lives > 0) Text(cx, cy, "Restarting Round", ALIGN_CENTRE, ALIGN_CENTRE);
  }
  if (gs.shots == 0 && CountList(holes) == 0) {
    ResetDraw();
    UseFont(1, 6);
    SetCol(180, 255, 180, 0.5f);
    Text(cx, cy - 50, "*Phew*", ALIGN_CENTRE, ALIGN_CENTRE);
  }
}

void GameOverBanner() {
  const int cx = VScrw / 2, cy = VScrh / 2;
  Flip(-1);
  // The layers go from widest to narrowest: white up to 3 pixels out, dark up to 2, then yellow,
  // which leaves a dark outline with a thin white rim.
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) {
      ResetDraw();
      SetCol(255, 255, 255, 1);
      UseFont(1, 8);
      Text(cx + dx, cy + dy, "Game Over", ALIGN_CENTRE, ALIGN_CENTRE);
    }
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      ResetDraw();
      SetCol(8, 8, 8, 1);
      UseFont(1, 8);
      Text(cx + dx, cy + dy, "Game Over", ALIGN_CENTRE, ALIGN_CENTRE);
    }
  ResetDraw();
  SetCol(255, 255, 0, 1);
  UseFont(1, 8);
  Text(cx, cy, "Game Over", ALIGN_CENTRE, ALIGN_CENTRE);
  Flip(-1);
}
