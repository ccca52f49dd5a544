// A small fixture for pass-level tests: an open headless display at the
// 1280 x 960 virtual screen, empty play lists and hand-placed objects.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "framework/framework.h"
#include "framework/progress.h"
#include "framework/settings.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "play/game.h"
#include "support/state.h"

// Tests get a fresh fixture each, but the lists, settings and image handles are globals, which is
// why SetUp resets them before preparing anything else.
class Playfield : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    Graphics(1280, 960, 0);
    SetVirtualResolution(1280, 960);
    GameMode = 1;
    Options[OPT_EFFECTS_VOLUME] = 0;  // effects silent: sounds must not change the draws
    // The particle budget cases in the pass tests are worked out from these three limits.
    DrawMax[1] = 1000;
    DrawMax[2] = 500;
    DrawMax[3] = 250;
    gs.capstep = 0.6f;
    // Handles and sizes pair up by position, so both arrays must keep the same order. The star's
    // 64 enters the expected draw centres.
    int* images[] = {&spike, &ball, &ball2, &shooter, &arc, &hole, &holeglow, &star};
    const int sizes[] = {8, 8, 8, 32, 64, 128, 128, 64};
    for (int i = 0; i < 8; ++i) *images[i] = CreateImage(sizes[i], sizes[i], 1, 0);
    CLS3d(0);
  }

  // Keeps the level generator's ratios: size 32 gives vorr 2 and pull 128.
  static std::shared_ptr<le> AddHole(float x, float y, int c, float size, int show = 0) {
    auto h = std::make_shared<le>();
    h->x = x;
    h->y = y;
    h->c = c;
    h->size = size;
    h->vorr = size / 16;
    h->pull = h->vorr * 64;
    h->t = 1;
    h->show = show;
    ListAddLast(holes, h);
    return h;
  }

  // The list and the caller share the ball, so a test can still set its speed after adding it.
  static std::shared_ptr<ll> AddBall(float x, float y, int c, int th, int combo = 1) {
    auto b = std::make_shared<ll>();
    b->x = x;
    b->y = y;
    b->c = c;
    b->th = th;
    b->combo = combo;
    b->alp = th ? 1.0f : 0.5f;
    b->maxspeed = th ? 8.0f : 6.0f;
    ListAddLast(balls, b);
    return b;
  }

  int CountImageDraws(int image) const {
    int n = 0;
    for (const auto& d : headless::CurrentDraws())
      if (d.kind == headless::DrawKind::Image && d.image == image) ++n;
    return n;
  }

  GameState gs;
};
