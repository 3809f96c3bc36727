#include "pilot/pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uptilt::pilot {
namespace {

constexpr float kRadians = 0.0174532925f;

// Loop gains, 1/s: the self-levelling quad reaches a commanded tilt in about 0.15 s, so the
// velocity loop stays a few times slower than that.
constexpr float kVelocityGain = 2.2f;
constexpr float kHeightGain = 1.6f;
constexpr float kClimbGain = 4.5f;
constexpr float kMaxClimb = 6;              // m/s
constexpr float kMaxHorizontalAccel = 30;   // m/s²
constexpr float kLookAhead = 8;             // m looked ahead for obstacles, plus 0.8 s
constexpr float kClimbOverDetour = 1.0f;    // m of climb that a turn beside the obstacle saves
constexpr float kMinClimbSpeed = 1.5f;      // m/s onwards while climbing over an obstacle
constexpr float kYawPerDegree = 1.0f / 35;  // full yaw stick at 35 degrees off

float clampf(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

// Throttle and tilt for a wanted horizontal velocity and height; the nose towards `look`.
Sticks steer(const QuadState& quad, const QuadModel& model, Vec3 want_v, float height, Vec3 look,
             const PilotTuning& tuning) {
  Sticks s;
  Vec3 accel =
      (Vec3{want_v.x, 0, want_v.z} - Vec3{quad.velocity.x, 0, quad.velocity.z}) * kVelocityGain;
  const float a_len = glm::length(accel);
  if (a_len > kMaxHorizontalAccel) accel *= kMaxHorizontalAccel / a_len;

  height = std::max(height, quad.ground + tuning.min_clearance);
  const float climb = clampf((height - quad.position.y) * kHeightGain, -kMaxClimb, kMaxClimb);
  accel.y = (climb - quad.velocity.y) * kClimbGain;

  // Thrust per mass: what the motion wants, plus gravity and the drag to overcome.
  Vec3 t = accel + Vec3{0, model.gravity, 0} + quad.velocity * model.drag;
  const float max_accel = model.full_thrust / model.mass;
  t.y = clampf(t.y, model.gravity * 0.15f, max_accel * 0.98f);
  // Height first: the sideways part gets what the tilt and the thrust leave.
  const float tilt_limit = std::tan(std::min(tuning.max_tilt, model.max_angle) * kRadians);
  const float side_room = std::sqrt(std::max(0.0f, max_accel * max_accel - t.y * t.y));
  const float side_max = std::min(tilt_limit * t.y, side_room);
  Vec3 th{t.x, 0, t.z};
  const float th_len = glm::length(th);
  if (th_len > side_max && th_len > 0) th *= side_max / th_len;
  t = Vec3{th.x, t.y, th.z};

  s.throttle = clampf(glm::length(t) / max_accel, 0, 1);
  tilt_sticks(t, quad.heading, model.max_angle, s.pitch, s.roll);
  s.yaw = clampf(heading_error(quad.heading, look) * kYawPerDegree, -1, 1);
  return s;
}

}  // namespace

Sticks fly(const QuadState& quad, const QuadModel& model, const GateFrame& gate,
           const PilotTuning& tuning, const ClearHeight& clear) {
  const Aim aim = aim_for_gate(gate, quad.position, tuning.cruise_speed);
  const Vec3 to = aim.point - quad.position;
  const Vec3 flat{to.x, 0, to.z};
  const float flat_distance = glm::length(flat);

  // Height: the gate's axis when lined up; between gates high enough to clear the trunks.
  float height = aim.point.y;
  if (!aim.lined_up) height = std::max(height, quad.ground + tuning.cruise_clearance);
  // Over what stands in the way: trees, posts, other gates. Lined up, the look stops short of
  // the gate's own frame.
  float look_length = std::min(flat_distance, kLookAhead + 0.8f * glm::length(quad.velocity));
  if (aim.lined_up)
    look_length =
        std::min(look_length, -glm::dot(quad.position - gate.centre, gate.forward) - 1.5f);
  float obstacle = std::numeric_limits<float>::infinity();  // m ahead, at the quad's height
  Vec3 way = flat_distance > 1e-4f ? flat / flat_distance : Vec3{0};
  bool detour = false;
  if (clear && flat_distance > 0.5f && look_length > 0.5f) {
    const Clearance c = clear(quad.position, way, look_length, height);
    // Beside a post rather than over it: a climb costs more time than a small turn.
    detour = c.height > height + kClimbOverDetour && glm::length(c.detour) > 0.5f;
    if (detour) {
      way = c.detour;
    } else {
      height = c.height;
      obstacle = c.distance;
    }
  }
  // And along the way the quad actually goes, which differs from the aim while it turns.
  const Vec3 v_flat{quad.velocity.x, 0, quad.velocity.z};
  const float v_len = glm::length(v_flat);
  if (clear && v_len > 2 && !aim.lined_up && !detour) {
    const Clearance c =
        clear(quad.position, v_flat / v_len, kLookAhead * 0.5f + 0.6f * v_len, height);
    height = std::max(height, c.height);
    obstacle = std::min(obstacle, c.distance);
  }

  // Slow down towards a point where the way turns, so the quad does not overshoot it.
  float speed = aim.speed;
  if (!aim.lined_up) speed = std::min(speed, std::sqrt(2 * 8 * flat_distance) + 1);
  // Far above the gate's axis: down first, then in (the way under a crown).
  if (aim.lined_up && quad.position.y - height > 2.5f) speed = std::min(speed, 3.0f);
  // Something close ahead to climb over (a lamp post, a gate's crown): slow down so the climb
  // is done before it.
  const float rise = height - quad.position.y;
  if (rise > 0.5f && std::isfinite(obstacle))
    speed = std::min(speed, std::max(kMinClimbSpeed, (obstacle - 1.5f) * kMaxClimb / rise));
  const Vec3 want_v = way * speed;

  // The nose follows the way the quad should go; near a gate, the gate's direction.
  Vec3 look = aim.lined_up ? gate.forward : flat;
  if (look.x * look.x + look.z * look.z < 1e-6f) look = gate.forward;
  return steer(quad, model, want_v, height, look, tuning);
}

Sticks hover(const QuadState& quad, const QuadModel& model, Vec3 point, const PilotTuning& tuning) {
  const Vec3 to = point - quad.position;
  const Vec3 want_v = Vec3{to.x, 0, to.z} * 0.8f;
  return steer(quad, model, want_v, point.y, heading_forward(quad.heading), tuning);
}

}  // namespace uptilt::pilot
