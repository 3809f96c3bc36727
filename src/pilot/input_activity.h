#pragma once
// Whether the player touched anything since the last frame: a key or pointer button pressed,
// the pointer moved, a finger on the screen, or a controller axis moved. The attract mode uses
// it both ways: the menu to count idle time, the demo run to end at the first touch.

#include "platform/engine/math.h"

namespace uptilt {

class Input;

class InputActivity {
 public:
  // Call once a frame; true when the frame's input shows the player. The first call only
  // takes the readings it compares against.
  bool seen(const Input& in);

  // A controller axis moving less than this is noise, not a player.
  static constexpr float kAxisNoise = 0.05f;

 private:
  static constexpr int kPlayerAxes = 16;  // the ones above are the demo pilot's own
  bool primed_ = false;
  bool joystick_ = false;
  Vec2 pointer_{0};
  float axes_[kPlayerAxes] = {};  // each axis where it last moved
};

}  // namespace uptilt
