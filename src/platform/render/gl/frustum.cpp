#include "platform/render/gl/frustum.h"

namespace uptilt::gl {

Frustum::Frustum(const Mat4& m) {
  // Gribb and Hartmann: each plane is the last row of the matrix plus or minus another row.
  const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes_) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::sphere_visible(Vec3 centre, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool Frustum::box_visible(Vec3 min, Vec3 max) const {
  for (const Vec4& p : planes_) {
    // The corner furthest along the plane's normal.
    const Vec3 far{p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z};
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace uptilt::gl
