// Runs a piece of a test in a child process: as the unprivileged user
// "nobody" when the tests run as root (so file permissions really apply),
// under a file-size limit, or with a time limit that turns a hang into a
// result instead of a stuck suite.
#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testsupport {

constexpr int kKilledBy = 1000;  // InChild's result is kKilledBy + signal when fn did not return

struct ChildOptions {
  bool unprivileged = false;  // drop to nobody when running as root
  long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes, SIGXFSZ left at its default
  unsigned timeoutSec = 30;
};

// Starts fn in a child process; its process id, or -1. fn must not use
// gtest assertions; its result (0..255) is the child's exit status.
inline pid_t StartChild(const std::function<int()>& fn, ChildOptions opt = {}) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::alarm(opt.timeoutSec);
  if (opt.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
  }
  if (opt.fileSizeLimit >= 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = static_cast<rlim_t>(opt.fileSizeLimit);
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(251);
  }
  const int code = fn();
  std::fflush(nullptr);
  ::_exit(code & 255);
}

// The child's result, or kKilledBy + the signal that ended it; -1 when pid is.
inline int WaitChild(pid_t pid) {
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) return kKilledBy + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// StartChild and WaitChild in one.
inline int InChild(const std::function<int()>& fn, ChildOptions opt = {}) { return WaitChild(StartChild(fn, opt)); }

}  // namespace testsupport
