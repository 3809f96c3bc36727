#pragma once
// The directional light ("Directional light" in the scenes): it shines along its object's z axis.

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

class Light : public Component {
  UPTILT_COMPONENT(Light)
 public:
  float intensity = 1;  // multiplies color; 0 is dark
  Vec3 color{1};        // RGB, 0 … 1

  void inspect(Inspector& v) override {
    v.field("intensity", intensity);
    v.field("color", color);
  }
};

}  // namespace uptilt
