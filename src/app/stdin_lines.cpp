/*
 * Turns a byte stream into lines without waiting. next serves from pending_ and calls
 * read_available only when no newline is buffered; bytes after the newline it hands out stay there
 * for later calls. Once ended_ is set, the descriptor is not read again.
 */
#include "app/stdin_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace uptilt {

void StdinLines::read_available() {
  char buffer[4096];
  // poll with no timeout, then at most one read of what is there: read never waits.
  pollfd p{fd_, POLLIN, 0};
  while (!ended_) {
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if (p.revents & POLLNVAL) {
      ended_ = true;
      return;
    }
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      return;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    // A short read has taken what was there; a full 4096 bytes may have left more, so the loop
    // polls again.
    if (static_cast<size_t>(n) < sizeof buffer) return;
  }
}

bool StdinLines::next(std::string& line) {
  if (pending_.find('\n') == std::string::npos) read_available();
  const size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    if (!ended_ || pending_.empty()) return false;
    line = std::move(pending_);
    pending_.clear();
  } else {
    line.assign(pending_, 0, end);
    pending_.erase(0, end + 1);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace uptilt
