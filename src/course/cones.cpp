// The cone line: a point steered round the lap like a lazy racing line, dropping a cone at each
// step. Through every gate it aims first 7 m before the opening, then 7 m past it; each step
// adds half the remaining offset to its velocity (m per step) and caps the speed, so cones
// stand 1 … 5 m apart and the line swings wide through the turns.

#include <algorithm>

#include "course/generatorscript.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace uptilt {
namespace {

constexpr float kStartBehind = 5;  // m behind gate 1
constexpr float kApproach = 7;     // m before and past each gate
constexpr float kPull = 0.5f;      // share of the remaining offset added per step
constexpr float kInSpeed = 4;      // m per step on the way in
constexpr float kOutSpeed = 5;     // m per step on the way out
constexpr float kOutMinSpeed = 1;  // m per step: the way out never stalls
constexpr float kArrived = 5;      // m: a leg ends this close to its target
constexpr int32_t kMaxLegCones = 50;

// The rotation that turns +y onto the unit vector `to`.
Quat up_onto(Vec3 to) {
  const Vec3 up{0, 1, 0};
  const float d = glm::dot(up, to);
  if (d < -0.9999f) return angle_axis(180, {1, 0, 0});
  const Vec3 c = glm::cross(up, to);
  return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

void generatorscript::placecones() {
  // Index last + 1 repeats gate 1, so the line closes the lap.
  const int32_t last = std::clamp(numgates, 0, kGateSlots - 2);
  gatepos[0] = gatepos[1];
  gatenormal[0] = gatenormal[1];
  gatepos[static_cast<size_t>(last + 1)] = gatepos[1];
  gatenormal[static_cast<size_t>(last + 1)] = gatenormal[1];
  Vec3 at = gatepos[1] - gatenormal[1] * kStartBehind;
  Vec3 velocity{0};
  for (int32_t i = 1; i <= last + 1; ++i) {
    const Vec3 p = gatepos[static_cast<size_t>(i)];
    const Vec3 n = gatenormal[static_cast<size_t>(i)];
    cone_leg(at, velocity, p - n * kApproach, kInSpeed, false);
    cone_leg(at, velocity, p + n * kApproach, kOutSpeed, true);
  }
}

void generatorscript::cone_leg(Vec3& at, Vec3& velocity, Vec3 target, float top_speed,
                               bool keep_moving) {
  for (int32_t placed = 0; placed < kMaxLegCones;) {
    const Vec3 remaining = target - at;
    const float distance = glm::length(remaining);
    velocity += remaining * kPull;
    const float speed = glm::length(velocity);
    if (speed > top_speed)
      velocity *= top_speed / speed;
    else if (keep_moving && speed > 0 && speed < kOutMinSpeed)
      velocity *= kOutMinSpeed / speed;
    at += velocity;
    place_cone(at);
    ++placed;
    if (distance <= kArrived) return;
  }
}

void generatorscript::place_cone(Vec3 at) {
  if (!cone) return;
  RaycastHit hit;
  const bool hit_something = ray_down({at.x, course::kRayHeight, at.z}, hit);
  if (hit_something && hit.object->name() != "Terrain") return;
  GameObject& copy = scene().instantiate(*cone);
  copy.set_name("Cone");
  if (hit_something) {
    copy.set_position(hit.point);
    copy.set_rotation(up_onto(hit.normal));
  } else {
    copy.set_position({at.x, course::kRayHeight, at.z});
  }
  copy.set_active(true);  // the template is hidden by the end of the run
}

}  // namespace uptilt
