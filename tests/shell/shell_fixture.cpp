#include "shell_fixture.h"

#include <memory>

#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/input.h"

namespace shelltest {

int RunScripted(const TempTree& tree, Script& script) {
  if (!script.onTitle)
    script.onTitle = [](int frame) { headless::AtFrame(frame + 3, [] { headless::PressKey(KEY_ESCAPE); }); };
  if (!script.onExit) script.onExit = [](int frame) { headless::AtFrame(frame, [] { headless::PressKey(KEY_A); }); };
  Script* s = &script;
  headless::OnFlip([s](int frame) {
    if (s->everyFlip) s->everyFlip(frame);
    if (LastFrameHasText("Click Here to Start")) {
      ++s->titleFrames;
      if (s->titleFrame < 0) {
        s->titleFrame = frame;
        s->onTitle(frame);
      }
    }
    if (s->exitFrame < 0 && LastFrameHasText("Thanks for Playing")) {
      s->exitFrame = frame;
      s->onExit(frame);
    }
  });
  // A run that waits for input the script never gives would spin for ever;
  // end it as a failure instead (a whole run makes well under a million queries).
  auto queries = std::make_shared<long>(0);
  EveryQuery([queries] {
    if (++*queries > 5000000) throw headless::ProgramEnded{-99};
    return true;
  });
  return headless::RunProgram(tree.Root(), GameMain);
}

namespace {
struct Chain {
  std::function<bool()> fn;
};
void Schedule(const std::shared_ptr<Chain>& c) {
  headless::AtTime(0, [c] {
    if (c->fn()) Schedule(c);
  });
}
}  // namespace

void EveryQuery(std::function<bool()> fn) {
  auto c = std::make_shared<Chain>();
  c->fn = std::move(fn);
  Schedule(c);
}

}  // namespace shelltest
