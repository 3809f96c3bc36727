#pragma once
// force: pushes its object's rigid body along world x and z with the keyboard's "Horizontal"
// and "Vertical" axes, every fixed step. A test helper; the scenes choose who carries it.

#include "platform/engine/component.h"

namespace uptilt {

class force final : public Component {
  UPTILT_COMPONENT(force)
 public:
  float speed = 0;  // force scale: full deflection gives speed × step length (N) per step

  // A continuous force of (h, 0, v) × speed × step length in world axes, h and v in −1 … 1.
  void fixed_update() override;

  void inspect(Inspector& in) override;
};

}  // namespace uptilt
