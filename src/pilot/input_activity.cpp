#include "pilot/input_activity.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/keys.h"

namespace uptilt {

bool InputActivity::seen(const Input& in) {
  bool active = in.pointer_button_down() || !in.touches().empty();
  for (int k = 0; k < kKeyCount; ++k) active = active || in.key_down(static_cast<Key>(k));
  const Vec2 pointer = in.pointer_position();
  // Plugging a controller in or out makes its axes jump without the player moving them.
  const bool joystick = in.joystick_connected();
  const bool compare = primed_ && joystick == joystick_;
  if (compare && pointer != pointer_) active = true;
  for (int n = 0; n < kPlayerAxes; ++n) {
    // Against the reading when it last moved, so that a slow push counts too.
    const float v = in.axis(joystick_axis_name(n + 1));
    if (!compare || std::fabs(v - axes_[n]) > kAxisNoise) {
      if (compare) active = true;
      axes_[n] = v;
    }
  }
  pointer_ = pointer;
  joystick_ = joystick;
  primed_ = true;
  return active;
}

}  // namespace uptilt
