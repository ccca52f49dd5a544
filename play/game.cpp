// PlayGame: set-up, the frame loop in its fixed pass order, and the end phase
// that takes the player's name and records the game.
#include <memory>

#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/progress.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "play/game.h"
#include "records/records.h"

void GameSetup(GameState& gs) {
  gs.ready = gs.holdtick = gs.dwell = gs.cancel = gs.sel = gs.rlatch = 0;
  gs.lives = 3;
  gs.roundshots = 10;
  // drawn before the seed is taken, so the stars never affect a layout
  MakeStars();
  gs.endcode = 0;
  score = 0;
  ClearBadges();
  ClearBests();
  gs.shots = 10;
  gs.round = 1;
  gs.seed = MilliSecs();
  ClearList(tails);
  ClearList(balls);
  ClearList(holes);
  ClearList(shooters);
  MakeShooters();
  NewGroup(gs.round, gs.seed);
  gs.lasthover = 0;
}

void EndOfFrame(GameState& gs) {
  if (!MouseDown(2)) gs.rlatch = 0;
  if (gs.holdtick == 0) gs.sel = 0;
  if (fps(UseFPS, 0, MouseInput) == 99) gs.endcode = 99;
}

void GameFrame(GameState& gs) {
  StarPass();
  TitlePass(gs);
  ShootersPass(gs);
  InputBookkeeping(gs);
  HolesPass(gs);
  GlowPass();
  BallsPass();
  TrailsPass();
  RoundStep(gs);
  HeadsUp(gs);
  RestartStep(gs);
  EndOfFrame(gs);
  if (gs.endcode != 0) GameOverBanner();
}

void EndPhase(const GameState& gs) {
  Delay(1500);
  InGame = 0;
  GetPlayerName();
  auto High = std::make_shared<Scores>();
  High->Score = static_cast<std::int64_t>(score);
  High->Timestamp = Timestamp("");
  High->Badges = Mybadges;
  High->Name = MyName;
  for (int i = 1; i <= 30; ++i) High->Best[i] = MyBest[i];
  High->Level = GameLevel;
  High->GameMode = GameMode;
  High->GameFlags = GameFlags;
  if (gs.endcode == 99) High->Quit = 1;
  ListAddLast(Highscores, High);
  SortList(Highscores, true);
  // Kept on disk at once: a crash or a kill before the exit screen loses no game.
  SaveScores();
}

int PlayGame() {
  GameState gs;
  GameSetup(gs);
  do GameFrame(gs);
  while (gs.endcode == 0);
  EndPhase(gs);
  return 0;
}
