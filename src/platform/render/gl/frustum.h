#pragma once
// The six clip planes of a view-projection matrix (GL clip space), for culling.

#include <array>

#include "platform/engine/math.h"

namespace uptilt::gl {

class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const Mat4& view_proj);

  // False only when the sphere or box lies wholly outside one plane.
  bool sphere_visible(Vec3 centre, float radius) const;
  bool box_visible(Vec3 min, Vec3 max) const;

 private:
  std::array<Vec4, 6> planes_{};  // xyz inward normal, w offset; unnormalised is fine for boxes
};

}  // namespace uptilt::gl
