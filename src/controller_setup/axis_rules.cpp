#include "controller_setup/axis_rules.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/input/input.h"

namespace uptilt::controller_setup {

const std::string& axis_name(int n) {
  static const std::array<std::string, kAxisCount + 1> names = [] {
    std::array<std::string, kAxisCount + 1> out;
    for (int i = 1; i <= kAxisCount; ++i) out[static_cast<size_t>(i)] = joystick_axis_name(i);
    return out;
  }();
  return names[static_cast<size_t>(n >= 1 && n <= kAxisCount ? n : 0)];
}

float frame_motion(float old_value, float now) {
  const float d = std::fabs(old_value - now);
  return (d > 0.01f && d < 0.95f) ? d : 0.0f;
}

SignCorrected sign_corrected(float value, float rest) {
  if (value < rest) return {-value, -rest, true};
  return {value, rest, false};
}

bool axis_lit(float value, float motion) {
  return value > 0.9f || (value < -0.9f && motion > kMotionToQualify);
}

int32_t truncate_to_int(float v) {
  if (std::isnan(v)) return 0;
  // 2^31 is exact in float; every float below it converts without overflow.
  constexpr float kLimit = 2147483648.0f;
  if (v >= kLimit) return std::numeric_limits<int32_t>::max();
  if (v < -kLimit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t assigned_scale(float deflection, int32_t floor) {
  const int32_t m = truncate_to_int(100.0f * deflection);
  return m <= floor ? floor : m;
}

int32_t assigned_trim(float rest, int32_t scale, bool yaw_stick, bool inverted) {
  int32_t t = truncate_to_int((100.0f * rest) / (static_cast<float>(scale) / 100.0f));
  // Negating INT32_MIN would overflow; the saturated value stays as it is.
  auto negate = [](int32_t x) { return x == std::numeric_limits<int32_t>::min() ? x : -x; };
  if (!yaw_stick) t = negate(t);
  if (inverted) t = negate(t);
  return t;
}

int parse_axis_id(std::string_view id) {
  int n = 0;
  const char* end = id.data() + id.size();
  const auto [ptr, ec] = std::from_chars(id.data(), end, n);
  if (ec != std::errc() || ptr != end || id.empty()) return 0;
  return (n >= 1 && n <= kAxisCount) ? n : 0;
}

}  // namespace uptilt::controller_setup
