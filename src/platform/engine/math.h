#pragma once
// Vector and rotation maths on the world conventions: left-handed, y up, a body's z forward.
// Euler angles are degrees, applied about z, then x, then y, and read back within 0 … 360.
// The ordinary right-handed formulas on these coordinates give the left-handed result:
// a heading of 90 degrees about y turns +z into +x.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace uptilt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation of Euler angles (degrees): z first, then x, then y, about the world axes.
Quat quat_from_euler(Vec3 degrees);

// Euler angles (degrees, each within [0, 360)) of a rotation; x is kept within ±90 before
// wrapping, so euler_from_quat(quat_from_euler(e)) == e for x in (−90, 90) and y, z in [0, 360).
Vec3 euler_from_quat(Quat q);

// Forward direction of a heading (degrees about y): (sin h, 0, cos h).
Vec3 heading_forward(float heading_degrees);

// Angle in degrees mapped into [0, 360).
float wrap_degrees(float degrees);

// Rotation by `degrees` about a unit axis.
Quat angle_axis(float degrees, Vec3 axis);

}  // namespace uptilt
