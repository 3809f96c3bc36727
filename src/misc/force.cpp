#include "misc/force.h"

#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

namespace uptilt {

void force::inspect(Inspector& in) {
  in.field("speed", speed);
}

void force::fixed_update() {
  Rigidbody* body = object().get<Rigidbody>();
  if (!body) return;
  const Input& in = engine().input();
  const float h = in.axis("Horizontal");
  const float v = in.axis("Vertical");
  // Inside a fixed step the frame time is the step length.
  const float dt = engine().time().delta_time();
  body->add_force({h * speed * dt, 0, v * speed * dt});
}

}  // namespace uptilt
