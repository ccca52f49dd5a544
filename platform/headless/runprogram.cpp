// Runs a program body as the real backend's main() would, catching its end.
#include <stdexcept>

#include "headless.h"
#include "internal.h"
#include "platform/files.h"

namespace headless {

int RunProgram(const std::string& dir, const std::function<int()>& body) {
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
    return body();
  } catch (const ProgramEnded& e) {
    return e.code;
  }
}

}  // namespace headless
