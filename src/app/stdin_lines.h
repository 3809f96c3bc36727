#pragma once
// Console lines from a file descriptor (standard input) without blocking the frame loop: each
// call takes what has arrived and hands out the complete lines.

#include <string>

namespace uptilt {

class StdinLines {
 public:
  explicit StdinLines(int fd = 0) : fd_(fd) {}

  // The next complete line (without its "\n" or "\r\n") into `line`; false when none has
  // arrived yet. Never waits. At the end of the input a last unterminated line is handed out.
  bool next(std::string& line);

  // The input has ended (or cannot be read) and every line has been handed out.
  bool ended() const { return ended_ && pending_.empty(); }

 private:
  void read_available();

  int fd_;
  std::string pending_;
  bool ended_ = false;
};

}  // namespace uptilt
