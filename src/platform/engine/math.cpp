#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace uptilt {

namespace {
constexpr float kDegToRad = 0.0174532925199432957692f;
constexpr float kRadToDeg = 57.295779513082320876798f;
}  // namespace

Quat angle_axis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kDegToRad, axis);
}

Quat quat_from_euler(Vec3 degrees) {
  // Applied z, then x, then y: the y rotation is outermost.
  return angle_axis(degrees.y, {0, 1, 0}) * angle_axis(degrees.x, {1, 0, 0}) *
         angle_axis(degrees.z, {0, 0, 1});
}

float wrap_degrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a tiny negative angle can round up to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  // −0 reads back as 0.
  return d == 0.0f ? 0.0f : d;
}

Vec3 euler_from_quat(Quat q) {
  // With R = Ry(b) Rx(a) Rz(c): R12 = −sin a, R02 = sin b cos a, R22 = cos b cos a,
  // R10 = cos a sin c, R11 = cos a cos c (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto r = [&](int row, int col) { return m[col][row]; };
  const float sin_x = std::clamp(-r(1, 2), -1.0f, 1.0f);
  float x, y, z;
  if (std::fabs(sin_x) > 0.99999f) {
    // Gimbal lock: only y ± z is defined; put it all in y.
    x = std::asin(sin_x);
    y = std::atan2(-r(2, 0), r(0, 0));
    z = 0;
  } else {
    x = std::asin(sin_x);
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  }
  return {wrap_degrees(x * kRadToDeg), wrap_degrees(y * kRadToDeg), wrap_degrees(z * kRadToDeg)};
}

Vec3 heading_forward(float heading_degrees) {
  const float h = heading_degrees * kDegToRad;
  return {std::sin(h), 0.0f, std::cos(h)};
}

}  // namespace uptilt
