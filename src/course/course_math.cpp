#include "course/course_math.h"

#include <algorithm>
#include <cmath>

namespace uptilt::course {

int32_t grid_cell(float world) {
  // Clamped as a float first: a far-away point must not overflow the integer conversion.
  const float cell = std::trunc((world + 10.0f) / kCellSize + 20.0f);
  return static_cast<int32_t>(std::clamp(cell, 0.0f, static_cast<float>(kGridCells - 1)));
}

float angle_degrees(Vec3 from, Vec3 to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0;
  const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

Vec3 right_of(Vec3 forward) {
  // Heading h faces (sin h, 0, cos h); h + 90 faces (cos h, 0, −sin h).
  return {forward.z, 0, -forward.x};
}

int32_t heading_towards(float dx, float dz) {
  if (std::fabs(dx) > std::fabs(dz)) return dx < 0 ? 90 : 270;
  return dz < 0 ? 0 : 180;
}

}  // namespace uptilt::course
