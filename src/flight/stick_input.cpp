#include "flight/stick_input.h"

namespace uptilt::flight {

float scaled_axis(float raw, int32_t scale) {
  // A scale is a divisor in hundredths: 0 gives 0 ÷ 0 at the centre, and a negative one is no
  // scale at all. The least positive scale, 1 (× 100), is the nearest meaning.
  if (scale < kLeastScale) scale = kLeastScale;
  return raw / (static_cast<float>(scale) / 100.0f);
}

float clamp_unit(float v) {
  if (v != v) return 0.0f;  // NaN: no command
  if (v > 1.0f) return 1.0f;
  if (v < -1.0f) return -1.0f;
  return v;
}

float invert_and_trim(float scaled, int32_t invert, int32_t trim) {
  float v = scaled;
  if (invert == 1) v = -v;
  return v + static_cast<float>(trim) / 100.0f;
}

float stick_pipeline(float raw, int32_t invert, int32_t scale, int32_t trim) {
  return invert_and_trim(scaled_axis(raw, scale), invert, trim);
}

float condition_scaled(float scaled, int32_t invert, int32_t trim) {
  return clamp_unit(invert_and_trim(scaled, invert, trim));
}

float condition_axis(float raw, int32_t invert, int32_t scale, int32_t trim) {
  return clamp_unit(stick_pipeline(raw, invert, scale, trim));
}

double dead_zone_threshold(int32_t code) {
  switch (code) {
    case 3:
      return 0.02;
    case 2:
      return 0.05;
    case 1:
      return 0.09;
    default:
      return 0.0;
  }
}

float apply_dead_zone(float v, int32_t code) {
  const double t = dead_zone_threshold(code);
  const double d = static_cast<double>(v);
  return (-t < d && d < t) ? 0.0f : v;
}

float controller_throttle(float scaled, float rest, bool& moved, int32_t invert, int32_t trim,
                          int32_t throttlezero, int32_t stabbe) {
  if (scaled >= rest + 0.1f || scaled <= rest - 0.1f) moved = true;
  float throttle = condition_scaled(scaled, invert, trim);
  if (throttlezero == 1 || stabbe == 2) throttle = throttle * 0.5f + 0.5f;
  if (throttlezero == 0 && stabbe != 2 && throttle <= 0.0f) throttle = 0.0f;
  if (!moved) throttle = 0.0f;
  return throttle;
}

float keyboard_throttle(float throttle, bool w_held, bool s_held) {
  if (w_held && throttle < 1.0f) throttle += 0.02f;
  if (s_held && throttle > 0.0f) throttle -= 0.02f;
  return throttle;
}

float throttle_3d(float throttle) {
  return throttle * 2.0f - 1.0f;
}

bool throttle_on_left_stick(int32_t mode_touch) {
  return mode_touch == 2 || mode_touch == 4;
}
bool yaw_on_left_stick(int32_t mode_touch) {
  return mode_touch == 1 || mode_touch == 2;
}
bool pitch_on_left_stick(int32_t mode_touch) {
  return !(mode_touch == 2 || mode_touch == 4);
}
bool roll_on_left_stick(int32_t mode_touch) {
  return !(mode_touch == 1 || mode_touch == 2);
}

float touch_roll(float horizontal) {
  return -clamp_unit(horizontal);
}

}  // namespace uptilt::flight
