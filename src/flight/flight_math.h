#pragma once
// Small numeric helpers of the flight model.

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/math.h"

namespace uptilt::flight {

// Torque per unit of yaw rate and of pitch/roll rate (the body's mass, the rate factor and the
// step scale multiply in), shared by the flight step and the settings screen's demonstration
// quads so that both turn alike.
inline constexpr float kYawTorqueScale = 0.922f;
inline constexpr float kCyclicTorqueScale = 0.4f;

// Angle between two vectors, degrees, in 32-bit floats: the arccos of the clamped cosine
// × 57.29578; 0 when √(|a|² |b|²) is below 1e-15 (either vector practically zero).
float angle_degrees(Vec3 a, Vec3 b);

// Fixed point with two decimals and '.' as separator, whatever the locale: the float's exact
// value rounded, so 12.34f gives "12.34" and 52.1f "52.10".
std::string fixed2(float value);

// Settings outside what the flight rules can mean, brought to the nearest value that they can.
// Every in-range value passes unchanged. Values in the store's units (÷ 100 already applied).
//   mass: positive; at most 0 (or NaN) gives the least storable mass, 0.01.
//   drag, angular drag: a negative drag would feed energy in every step; below 0 gives 0.
float sane_mass(float mass);
float sane_drag(float drag);

// The rate multiplier (rates + 1) × 0.5, without the signed overflow of rates + 1 at the top
// of the 32-bit range.
float rate_multiplier(int32_t rates);

// n + 1, staying at the top of the 32-bit range instead of overflowing (counters that count
// steps for as long as a scene lives, or that the console sets).
int32_t count_up(int32_t n);

// Seconds truncated toward zero to a whole number, saturating at the 32-bit range; NaN gives 0.
int32_t whole_seconds(float seconds);

// A force or torque the body may take: every component finite.
inline bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace uptilt::flight
