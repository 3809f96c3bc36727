/*
 * Redirects descriptor 2 and restores it, while one process-wide atomic records which descriptor
 * reaches the terminal.
 */
#include "app/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace uptilt {
namespace {

std::atomic<int> g_terminal{STDERR_FILENO};

}  // namespace

QuietStderr::QuietStderr(bool active) {
  // One at a time: a nested one would save /dev/null as "the terminal".
  if (!active || g_terminal.load() != STDERR_FILENO) return;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  std::fflush(stderr);
  // The 3 is the lowest number allowed, keeping the copy off the standard streams.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(null, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  } else {
    g_terminal = saved_;
  }
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  // Restore first, close after: the copy is the way back to the terminal.
  dup2(saved_, STDERR_FILENO);
  g_terminal = STDERR_FILENO;
  close(saved_);
}

int QuietStderr::terminal_fd() {
  return g_terminal.load();
}

}  // namespace uptilt
