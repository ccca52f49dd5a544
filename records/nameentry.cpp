// Name entry after a game. For now the name stays as it was, with no screen.
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/records.h"

int GetPlayerName() {
  if (MyName.empty()) MyName = "Player";
  SeedRnd(MilliSecs());
  return 0;
}
