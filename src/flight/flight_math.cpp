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

namespace {
constexpr float kLeastMass = 0.01f;  // kg: the store's smallest positive value, 1 ÷ 100
}  // namespace

float sane_mass(float mass) {
  return mass > 0.0f ? mass : kLeastMass;
}

float sane_drag(float drag) {
  return drag >= 0.0f ? drag : 0.0f;
}

float rate_multiplier(int32_t rates) {
  return static_cast<float>(static_cast<int64_t>(rates) + 1) * 0.5f;
}

int32_t count_up(int32_t n) {
  return n < INT32_MAX ? n + 1 : n;
}

int32_t whole_seconds(float seconds) {
  if (!(seconds == seconds)) return 0;
  if (seconds >= 2147483648.0f) return INT32_MAX;
  if (seconds <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(seconds);
}

}  // namespace uptilt::flight
