// Forces and torques of one flying step. All in the engine's continuous-force mode: every call
// adds to the body's sums for the coming physics step. Relative means body axes.

#include <cmath>

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"

namespace uptilt {
namespace {

constexpr float kDefaultAreaSize = 15000;  // m, without a "Terrain"
constexpr float kDefaultAreaCorner = -5000;
constexpr float kGroundEffectHeight = 1;  // m: the ground effect acts within this distance
constexpr float kRayLift = 0.1f;          // m: the ray starts this far above the body
constexpr float kEdgeMargin = 10;         // m from the play area's edge
constexpr float kEdgePush = 100;          // N inward
constexpr float kEdgeLift = 10;           // N upward with every push
constexpr int kSceneWithoutEdges = 7;     // the island: its sea is the edge
constexpr float kSelfLevelGain = 0.15f;   // torque per degree of attitude error, × rate

// Euler angle (degrees, 0 … 360) to −180 … 180.
float signed_degrees(float degrees) {
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

void addforce::play_area_bounds() {
  txsize = kDefaultAreaSize;
  tzsize = kDefaultAreaSize;
  txpos = kDefaultAreaCorner;
  tzpos = kDefaultAreaCorner;
  GameObject* terrain_object = find(terrain_name_);
  if (!terrain_object) return;
  if (const Terrain* terrain = terrain_object->get<Terrain>()) {
    txsize = terrain->size.x;
    tzsize = terrain->size.z;
  }
  const Vec3 corner = terrain_object->position();
  txpos = corner.x;
  tzpos = corner.z;
}

void addforce::thrust_and_ground_effect() {
  Rigidbody* rb = body();
  if (!rb) return;
  const Vec3 position = object().position();
  const float thrust = armed3d * thrust_throttle_ * throttlerate * deltatid;
  if (position.y < static_cast<float>(ceiling) && accept({0, thrust, 0}, "thrust"))
    rb->add_relative_force({0, thrust, 0});

  const PhysicsWorld* world = scene().module<PhysicsWorld>();
  const Vec3 down = -object().up();
  const float down_length = glm::length(down);
  if (!world || down_length <= 1e-5f) return;  // a degenerate up direction casts nothing
  RaycastHit hit;
  if (!world->raycast(position + Vec3{0, kRayLift, 0}, down / down_length, INFINITY, hit, rb))
    return;
  if (hit.distance > kGroundEffectHeight) return;
  // (1 − d)⁵: 1 at the surface, 0.2373 at 0.25 m, 0.03125 at 0.5 m. The world-axis normal is
  // used as body axes, so over flat ground it adds along the body's up axis at any attitude.
  const float k = std::pow(1.0f - hit.distance, 5.0f);
  const Vec3 lift = k * armed3d * thrust_throttle_ * throttlerate * deltatid * hit.normal;
  if (accept(lift, "ground effect")) rb->add_relative_force(lift);
}

void addforce::edge_push() {
  Rigidbody* rb = body();
  if (!rb || scene().build_index() == kSceneWithoutEdges) return;
  const Vec3 p = object().position();
  if (p.x <= txpos + kEdgeMargin) rb->add_force({kEdgePush, kEdgeLift, 0});
  if (p.x >= txpos + txsize - kEdgeMargin) rb->add_force({-kEdgePush, kEdgeLift, 0});
  if (p.z <= tzpos + kEdgeMargin) rb->add_force({0, kEdgeLift, kEdgePush});
  if (p.z >= tzpos + tzsize - kEdgeMargin) rb->add_force({0, kEdgeLift, -kEdgePush});
}

void addforce::yaw_torque() {
  Rigidbody* rb = body();
  if (!rb || pilot_rates_fly()) return;
  const float m = expo_lookup(yaw);
  const Vec3 torque{0, m * yawrate * rate * deltatid * flight::kYawTorqueScale, 0};
  if (accept(torque, "yaw torque")) rb->add_relative_torque(torque);
}

void addforce::pitch_roll_torques() {
  Rigidbody* rb = body();
  if (!rb) return;
  if (pilot_rates_fly()) return pilot_rate_torques();
  if (stabbe != 0) {
    const float mp = expo_lookup(pitch);
    const float ma = expo_lookup(aileron);
    const Vec3 p{mp * flight::kCyclicTorqueScale * cyclicrate * rate * deltatid, 0, 0};
    const Vec3 r{0, 0, ma * flight::kCyclicTorqueScale * cyclicrate * rate * deltatid};
    if (accept(p, "pitch torque")) rb->add_relative_torque(p);
    if (accept(r, "roll torque")) rb->add_relative_torque(r);
    return;
  }
  // Self-levelling: a proportional attitude controller; the stick sets the target pitch and bank
  // (up to E degrees) and the angular drag damps the motion.
  const float e = selflevelingmaxangle;
  const Vec3 euler = object().local_euler();
  const float ax = signed_degrees(euler.x);
  const float az = signed_degrees(euler.z);
  const float k = rate * kSelfLevelGain;
  const Vec3 p{(pitch * e - ax) * k * deltatid, 0, 0};
  const Vec3 r{0, 0, k * (e * aileron - az) * deltatid};
  if (accept(p, "pitch torque")) rb->add_relative_torque(p);
  if (accept(r, "roll torque")) rb->add_relative_torque(r);
}

}  // namespace uptilt
