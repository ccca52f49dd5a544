// Where the game's state lives: the play lists and PlayState.
#include "play/play.h"

List<ar> stars;
List<il> tails;
List<ll> balls;
List<le> holes;
List<ter> shooters;

PlayState playState;

void ResetPlayState() {
  playState = {};
  stars.Clear();
  tails.Clear();
  balls.Clear();
  holes.Clear();
  shooters.Clear();
}
