// Record types of the playing field; the five lists that own them are
// PlayState's (play/play.h).
#pragma once

#include "platform/list.h"

// Background star.
struct ar : Object {
  float x = 0, y = 0;
  float s = 0;   // depth: speed, alpha and scale grow with it
  float r = 0;   // rotation, degrees
  float rg = 0;  // spin per frame
};

// Trail particle behind a ball.
struct il : Object {
  float x = 0, y = 0;
  float ang = 0;  // heading of its ball when made; also its rotation
  float gx = 0, gy = 0;
  int c = 0;
  float alp = 0;  // alpha and remaining life
};

// Ball, fired (th 1) or thrown out by a burst (th 0).
struct ll : Object {
  float x = 0, y = 0;
  float gx = 0, gy = 0;
  int c = 0;
  int t = 0;  // frame parity; a trail particle is left when it turns 1
  int th = 0;
  float alp = 0;
  float maxspeed = 0;  // per-axis speed limit, raised at each clip
  int combo = 0;
};

// Hole.
struct le : Object {
  int show = 0;  // appear countdown, negative while appearing
  float x = 0, y = 0;
  float gx = 0, gy = 0;  // drift per frame
  float vorr = 0;        // pull strength
  float size = 0;
  float pull = 0;  // reach of the pull
  int c = 0;
  int t = 0;  // kind; only kind 1 is drawn
  int dead = 0;
};

// Corner shooter.
struct ter : Object {
  float x = 0, y = 0;
  float ang = 0;  // aim, degrees, 0 up
  int c = 0;
  int n = 0;     // 1..4
  int hold = 0;  // set to 3, never read
};
