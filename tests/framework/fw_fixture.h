// Fresh process state with an open 1280 x 960 display.
#pragma once
#include <gtest/gtest.h>

#include "framework/frame.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "support/frames.h"
#include "support/state.h"

using support::CountKind;
using support::OfKind;

// Runs before every test built on it: state is reset first, because the volumes and the display
// set afterwards must survive. A derived SetUp has to call this one before loading anything.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::FreshState();
    Options[OPT_MASTER_VOLUME] = Options[OPT_EFFECTS_VOLUME] = Options[OPT_MUSIC_VOLUME] = 50;
    ASSERT_TRUE(Graphics(1280, 960));
    SetVirtualResolution(1280, 960);
  }
};
