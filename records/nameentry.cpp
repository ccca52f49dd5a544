// Name entry after a game. For now the name stays as it was, with no screen.
#include "platform/clock.h"
#include "platform/random.h"
#include "records/records.h"
#include "shell/globals.h"

int GetPlayerName() {
  if (MyName.empty()) MyName = "Player";
  SeedRnd(MilliSecs());
  return 0;
}
