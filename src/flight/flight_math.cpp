#include "flight/flight_math.h"

#include <charconv>
#include <cmath>

namespace uptilt::flight {

float angle_degrees(Vec3 a, Vec3 b) {
  const float squares = glm::dot(a, a) * glm::dot(b, b);
  const float denominator = static_cast<float>(std::sqrt(static_cast<double>(squares)));
  if (denominator < 1e-15f) return 0.0f;
  float cosine = glm::dot(a, b) / denominator;
  if (cosine > 1.0f) cosine = 1.0f;
  if (cosine < -1.0f) cosine = -1.0f;
  return static_cast<float>(std::acos(static_cast<double>(cosine))) * 57.29578f;
}

std::string fixed2(float value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

}  // namespace uptilt::flight
