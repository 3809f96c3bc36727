#pragma once
// Pilots' rate curves: a stick deflection to a target rotation rate, in the two forms pilots
// bring from their flight controllers. Pure functions; the flight step and the settings screen
// share them.

#include <cstdint>

namespace uptilt::flight {

// Which curve turns the sticks into rotation; the game's own model is the default.
enum class RateCurve : int32_t { game = 0, betaflight = 1, actual = 2 };

// The three numbers of a curve, as pilots enter them. Betaflight: RC rate, super rate, RC expo
// (0 … 1 each, RC rate up to 2.55). Actual: centre sensitivity and maximum rate in deg/s, expo
// 0 … 1.
struct RateSettings {
  RateCurve curve = RateCurve::game;
  float a = 0;  // RC rate, or centre sensitivity
  float b = 0;  // super rate, or maximum rate
  float c = 0;  // RC expo, or expo
};

// The flight controller's ceiling on any target rate, deg/s.
inline constexpr float kMaxSetpoint = 1998;

// deg/s at stick deflection `stick` (−1 … 1, clamped). Odd in the stick; 0 at the centre.
float betaflight_rate(float stick, float rc_rate, float super_rate, float expo);
float actual_rate(float stick, float centre, float max_rate, float expo);

// The curve of `s`; 0 for the game's model, which has no target rate.
float curve_rate(const RateSettings& s, float stick);

// True when a pilot's curve drives the rotation instead of the game's torques.
constexpr bool uses_target_rates(const RateSettings& s) {
  return s.curve == RateCurve::betaflight || s.curve == RateCurve::actual;
}

// The rate controller: the body torque (one axis) that brings the body rate `rate` (rad/s) a
// fraction `gain` of the way to `target` within one step of `dt`, for a body of moment of
// inertia `inertia` whose rate the physics step then multiplies by (1 − angular_drag dt).
// With gain below 1 the response is a geometric approach: no overshoot, and the drag is
// compensated, so the steady rate is the target.
float rate_torque(float target, float rate, float inertia, float angular_drag, float dt,
                  float gain);

}  // namespace uptilt::flight
