// Application shell of the headless backend: the program ends by an exception
// a test can catch; Reset brings every area back to a fresh process.
#include "platform/app.h"
#include "headless.h"
#include "internal.h"
#include "platform/files.h"
#include "platform/random.h"
#include "streams.h"

std::string AppTitle;

namespace {
struct AppState {
  std::string runDir;  // folder given to RunProgram, with '/'
} app;
}  // namespace

namespace headless::detail {
void SetRunDir(const std::string& dir) { app.runDir = dir; }
}  // namespace headless::detail

namespace headless::detail {
void ResetApp() {
  app = AppState{};
  AppTitle.clear();
}
}  // namespace headless::detail

void ObjectRegisterType(const char* name) { (void)name; }

void EndProgram(int code) { throw headless::ProgramEnded{code}; }

std::string AppDir() {
  if (!app.runDir.empty()) return app.runDir;
  std::string d = CurrentDir();
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

namespace headless {

void Reset() {
  detail::ResetClock();
  detail::ResetDisplay();
  detail::ResetInput();
  detail::ResetImages();
  detail::ResetFonts();
  detail::ResetAudio();
  detail::ResetApp();
  SeedRnd(4660);
  CloseAllStreams();
}

}  // namespace headless
