// Name entry after a game: the name the player typed last stays, "Player"
// when there is none.
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/records.h"

int GetPlayerName() {
  if (MyName.empty()) MyName = "Player";
  SeedRnd(MilliSecs());
  return 0;
}
