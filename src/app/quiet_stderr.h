#pragma once
// Keeps the chatter of the sound and graphics libraries off the terminal while the devices
// open: ALSA, OpenAL Soft and Mesa write straight to file descriptor 2 and offer no one switch
// that quiets all of them. While a QuietStderr lives, descriptor 2 points at /dev/null;
// --verbose shows the messages by not making one.

namespace uptilt {

class QuietStderr {
 public:
  // Does nothing when not `active`, when another one is alive, or when /dev/null cannot be
  // opened (the messages then reach the terminal as before).
  explicit QuietStderr(bool active);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  // The descriptor of the terminal's standard error, also while standard error is quieted:
  // the game's own warnings must still be seen.
  static int terminal_fd();

 private:
  int saved_ = -1;
};

}  // namespace uptilt
