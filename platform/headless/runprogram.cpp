// RunProgram sits in its own object so that tests which never call it do not
// need a GameMain.
#include <stdexcept>

#include "headless.h"
#include "internal.h"
#include "platform/app.h"
#include "platform/files.h"

namespace headless {

int RunProgram(const std::string& dir) {
  const std::string previous = CurrentDir();
  if (!ChangeDir(dir)) throw std::runtime_error("RunProgram: cannot enter " + dir);
  std::string here = CurrentDir();
  if (here.empty() || here.back() != '/') here += '/';
  detail::SetRunDir(here);
  struct Restore {
    const std::string& dir;
    ~Restore() { ChangeDir(dir); }
  } restore{previous};
  try {
    return GameMain();
  } catch (const ProgramEnded& e) {
    return e.code;
  }
}

}  // namespace headless
