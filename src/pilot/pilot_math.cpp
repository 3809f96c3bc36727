#include "pilot/pilot_math.h"

#include <algorithm>
#include <cmath>

namespace uptilt::pilot {
namespace {

constexpr float kDegrees = 57.2957795f;
constexpr float kSetupDistance = 9;  // m ahead of a gate where a fresh approach begins
constexpr float kGoRoundSide = 4;    // m beside the posts when coming round from behind

float clampf(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

}  // namespace

Aim aim_for_gate(const GateFrame& gate, Vec3 position, float cruise_speed) {
  const Vec3 d = position - gate.centre;
  const float lx = glm::dot(d, gate.right);
  const float ly = glm::dot(d, gate.up);
  const float lz = glm::dot(d, gate.forward);  // negative in front of the gate
  const float ahead = -lz;
  Aim aim;
  const bool in_opening =
      std::abs(lx) < gate.half_width - 0.4f && std::abs(ly) < gate.half_height - 0.3f;

  if (lz > -0.6f) {
    if (in_opening && lz < 1.5f) {
      // Passing through: keep straight on until the trigger has seen us.
      aim.point = gate.centre + gate.forward * (lz + 6);
      aim.speed = cruise_speed * 0.5f;
      aim.lined_up = true;
      return aim;
    }
    // Behind the gate: first out to the side, clear of the posts, then round to the front.
    const float side = lx >= 0 ? 1.0f : -1.0f;
    const Vec3 beside = gate.centre + gate.right * (side * (gate.half_width + kGoRoundSide));
    if (std::abs(lx) < gate.half_width + kGoRoundSide * 0.6f)
      aim.point = beside + gate.forward * std::max(lz, 1.0f);
    else
      aim.point = beside - gate.forward * kSetupDistance * 0.6f;
    aim.speed = 6;
    return aim;
  }

  // A funnel around the axis: wide far out, a little wider than the opening close in.
  const float funnel = 0.6f + 0.45f * ahead;
  const float off_axis = std::sqrt(lx * lx + ly * ly * 0.5f);
  if (off_axis > funnel) {
    // Outside it: to a point on the axis about as far out as the quad is, so it joins the
    // axis from the side instead of cutting across in front of the gate.
    aim.point = gate.centre - gate.forward * clampf(ahead + 2, kSetupDistance, 3 * kSetupDistance);
    aim.speed = ahead < 2 * kSetupDistance ? std::min(cruise_speed * 0.5f, 7.0f) : cruise_speed;
    return aim;
  }
  // On the axis a look-ahead that shrinks as the gate comes near, never beyond the gate.
  const float look = clampf(0.35f * ahead, 2.5f, 14);
  aim.point = gate.centre + gate.forward * std::min(lz + look, 3.0f);
  const float alignment = clampf(1 - off_axis / std::max(funnel, 1.0f), 0.3f, 1);
  aim.speed = cruise_speed * alignment;
  aim.lined_up = ahead < 25;
  return aim;
}

void tilt_sticks(Vec3 thrust, float heading_degrees, float max_angle, float& pitch, float& roll) {
  pitch = roll = 0;
  const float len = glm::length(thrust);
  if (!(len > 1e-6f) || !(max_angle > 0)) return;
  const Vec3 u = thrust / len;
  const Vec3 fwd = heading_forward(heading_degrees);
  const Vec3 right{fwd.z, 0, -fwd.x};
  // up = Ry(h) Rx(p) Rz(r) ŷ = (−sin r, cos r cos p, cos r sin p) in the heading's axes.
  const float ux = glm::dot(u, right);
  const float uz = glm::dot(u, fwd);
  const float p = std::atan2(uz, u.y) * kDegrees;
  const float r = std::asin(clampf(-ux, -1, 1)) * kDegrees;
  pitch = clampf(p / max_angle, -1, 1);
  roll = clampf(r / max_angle, -1, 1);
}

float heading_error(float heading_degrees, Vec3 direction) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return 0;
  const float want = std::atan2(direction.x, direction.z) * kDegrees;
  float e = std::fmod(want - heading_degrees, 360.0f);
  if (e > 180) e -= 360;
  if (e < -180) e += 360;
  return e;
}

RawAxes raw_axes(const Sticks& s) {
  RawAxes a;
  // The flight model negates the yaw axis before anything else.
  a.yaw = clampf(-s.yaw, -1, 1);
  // Zero throttle at the bottom: the full travel −1 … 1 maps to 0 … 1.
  a.throttle = clampf(s.throttle * 2 - 1, -1, 1);
  a.roll = clampf(s.roll, -1, 1);
  a.pitch = clampf(s.pitch, -1, 1);
  return a;
}

}  // namespace uptilt::pilot
