// Fresh headless process state with an open 1280 x 960 display.
#pragma once
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ResetShellState();
    ResetFrameworkState();
    Options[11] = Options[12] = Options[13] = 50;
    ASSERT_TRUE(Graphics(1280, 960));
    SetVirtualResolution(1280, 960);
  }
};

inline int CountKind(const std::vector<headless::DrawRecord>& draws, headless::DrawKind kind) {
  int n = 0;
  for (const auto& d : draws) n += d.kind == kind ? 1 : 0;
  return n;
}

inline std::vector<headless::DrawRecord> OfKind(const std::vector<headless::DrawRecord>& draws,
                                                headless::DrawKind kind) {
  std::vector<headless::DrawRecord> out;
  for (const auto& d : draws) {
    if (d.kind == kind) out.push_back(d);
  }
  return out;
}
