// The play lists, their current-element variables and the game's globals.
#include "play/play.h"

List<ar> stars;
List<il> tails;
List<ll> balls;
List<le> holes;
List<ter> shooters;

std::shared_ptr<ar> st;
std::shared_ptr<il> tay;
std::shared_ptr<ll> ba;
std::shared_ptr<le> ho;
std::shared_ptr<ter> shoo;

int r = 0, g = 0, b = 0;
int didbonus = 0;

int spike = 0, ball = 0, ball2 = 0, shooter = 0, arc = 0, hole = 0, holeglow = 0, star = 0;
