#include "shell_fixture.h"

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "framework/framework.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "records/records.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace shelltest {

void FreshState() {
  headless::Reset();
  ResetShellState();
  ResetRecords();
  ResetFrameworkState();
  optin = -300;
}

TempTree::TempTree(bool withFiles) {
  std::random_device rd;
  root_ = fs::temp_directory_path() / ("shelltest-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(root_);
  if (withFiles) {
    fs::copy(TEST_FILES_DIR, root_ / "Files", fs::copy_options::recursive);
    for (const char* stale : {"Setup.ini", "Debug.txt"}) fs::remove(root_ / "Files" / stale);
    fs::remove(root_ / "Files" / GAME_SERIAL_DIR / "scores.dat");
    fs::remove(root_ / "Files" / GAME_SERIAL_DIR / "crash.dat");
  }
}

TempTree::~TempTree() {
  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(root_, ec);
}

void TempTree::UseAsFolders() const {
  FilesDir = Files();
  CommonDir = Files() + "Common/";
  GameDir = Game();
  fs::current_path(Game());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string all = ReadBytes(path), cur;
  for (char c : all) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

bool Exists(const std::string& path) { return fs::exists(path); }

bool LastFrameHasText(const std::string& text) {
  for (const auto& d : headless::LastFrameDraws())
    if (d.kind == headless::DrawKind::Text && d.text == text) return true;
  return false;
}

int RunScripted(const TempTree& tree, Script& script) {
  if (!script.onTitle)
    script.onTitle = [](int frame) {
      headless::AtFrame(frame + 3, [] { headless::PressKey(27); });
    };
  if (!script.onExit)
    script.onExit = [](int frame) {
      headless::AtFrame(frame, [] { headless::PressKey(65); });
    };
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
