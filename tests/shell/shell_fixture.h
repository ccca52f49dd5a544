// Shared set-up of the shell tests: a fresh process state, a private copy of
// the generated Files tree, and helpers to script whole runs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/bytes.h"
#include "support/frames.h"
#include "support/state.h"
#include "support/tree.h"

namespace shelltest {

using support::Exists;
using support::FreshState;
using support::LastFrameHasText;
using support::ReadBytes;
using support::ReadLines;
using support::TempTree;
using support::WriteBytes;

// Scripted whole run. onTitle runs at the first flip that shows the title
// screen, onExit at the flip of the exit screen; the defaults press Esc a few
// frames into the title and a key on the exit screen.
struct Script {
  std::function<void(int frame)> onTitle;
  std::function<void(int frame)> onExit;
  std::function<void(int frame)> everyFlip;
  int titleFrame = -1;
  int exitFrame = -1;
  int titleFrames = 0;  // flips that showed the title screen
};
// Returns the program's exit code, or -99 when it was still waiting after
// millions of input queries (a script that never ends the run).
int RunScripted(const TempTree& tree, Script& script);

// Runs fn at the next input or clock query, and again at every later query
// while it returns true.
void EveryQuery(std::function<bool()> fn);

}  // namespace shelltest
