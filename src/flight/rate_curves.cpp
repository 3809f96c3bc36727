// The curves follow Betaflight's published rate formulas, as its rates documentation and
// firmware give them:
//   https://github.com/betaflight/betaflight/wiki/Rate-Calculator
//   https://github.com/betaflight/betaflight/blob/master/src/main/fc/rc.c
//     (applyBetaflightRates, applyActualRates)
// Betaflight: x' = x |x|³ e + x (1 − e); rate = 200 r x' / (1 − |x| s), with RC rates above 2
// stretched by 14.54 per unit. Actual: x' = |x| (x⁵ e + x (1 − e));
// rate = c x + max(0, m − c) x'. Both are limited to ±1998 deg/s.

#include "flight/rate_curves.h"

#include <algorithm>
#include <cmath>

namespace uptilt::flight {
namespace {

constexpr float kRcRateStretch = 14.54f;

float clamp_stick(float stick) {
  if (!(stick == stick)) return 0.0f;  // NaN commands nothing
  return std::clamp(stick, -1.0f, 1.0f);
}

float limit(float rate) {
  return std::clamp(rate, -kMaxSetpoint, kMaxSetpoint);
}

}  // namespace

float betaflight_rate(float stick, float rc_rate, float super_rate, float expo) {
  const float x = clamp_stick(stick);
  const float ax = std::fabs(x);
  float shaped = x;
  if (expo != 0.0f) shaped = x * ax * ax * ax * expo + x * (1.0f - expo);
  if (rc_rate > 2.0f) rc_rate += kRcRateStretch * (rc_rate - 2.0f);
  float rate = 200.0f * rc_rate * shaped;
  if (super_rate != 0.0f) rate /= std::clamp(1.0f - ax * super_rate, 0.01f, 1.0f);
  return limit(rate);
}

float actual_rate(float stick, float centre, float max_rate, float expo) {
  const float x = clamp_stick(stick);
  const float ax = std::fabs(x);
  const float x5 = x * x * x * x * x;
  const float shaped = ax * (x5 * expo + x * (1.0f - expo));
  const float stick_movement = std::max(0.0f, max_rate - centre);
  return limit(x * centre + stick_movement * shaped);
}

float curve_rate(const RateSettings& s, float stick) {
  switch (s.curve) {
    case RateCurve::betaflight:
      return betaflight_rate(stick, s.a, s.b, s.c);
    case RateCurve::actual:
      return actual_rate(stick, s.a, s.b, s.c);
    case RateCurve::game:
      break;
  }
  return 0.0f;
}

float rate_torque(float target, float rate, float inertia, float angular_drag, float dt,
                  float gain) {
  if (!(dt > 0.0f) || !(inertia > 0.0f)) return 0.0f;
  const float kept = 1.0f - angular_drag * dt;
  if (!(kept > 0.0f)) return 0.0f;  // the drag stops the body within a step whatever we do
  const float wanted = rate + gain * (target - rate);
  return inertia * (wanted / kept - rate) / dt;
}

}  // namespace uptilt::flight
