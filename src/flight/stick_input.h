#pragma once
// Stick conditioning: the controller pipeline, the dead zones, the throttle rules of the three
// input modes and the touch-stick assignment of the transmitter modes. Pure functions in 32-bit
// floats; the flight step and the calibration screen share them.

#include <cstdint>

namespace uptilt::flight {

inline constexpr int32_t kLeastScale = 1;  // what a scale of 0 or below counts as

// raw ÷ (scale ÷ 100); scale in hundredths (50 doubles, 200 halves); a scale below 1 counts
// as 1.
float scaled_axis(float raw, int32_t scale);

// v to −1 … 1; NaN gives 0.
float clamp_unit(float v);

// The controller pipeline after the division, unclamped: negated when invert is 1, + trim ÷ 100.
float invert_and_trim(float scaled, int32_t invert, int32_t trim);

// The whole pipeline of one controller axis, unclamped: scaled_axis, then invert_and_trim. The
// calibration screen shows this reading as it is; the flight step clamps it.
float stick_pipeline(float raw, int32_t invert, int32_t scale, int32_t trim);

// invert_and_trim, clamped.
float condition_scaled(float scaled, int32_t invert, int32_t trim);

// stick_pipeline, clamped.
float condition_axis(float raw, int32_t invert, int32_t scale, int32_t trim);

// Half-width of the dead zone of a dead-zone code: 3 → 0.02, 2 → 0.05, 1 → 0.09; 0 for none
// (0 and every other code). Decimal thresholds, kept at double precision.
double dead_zone_threshold(int32_t code);

// 0 when −t < v < t for the code's threshold t (compared at double precision), else v.
float apply_dead_zone(float v, int32_t code);

// The controller throttle after the 21 arming steps. `scaled` is the throttle axis ÷ (scale ÷
// 100), `rest` the same reading captured during arming. Sets `moved` (sticky) once the stick is
// 0.1 or more away from rest; gives 0 until then. throttlezero 1 (or 3D mode) maps the travel to
// 0 … 1, throttlezero 0 gives thrust only on the upper half.
float controller_throttle(float scaled, float rest, bool& moved, int32_t invert, int32_t trim,
                          int32_t throttlezero, int32_t stabbe);

// One step of the keyboard throttle: + 0.02 while W is held below 1, then − 0.02 while S is held
// above 0. Carries over from step to step.
float keyboard_throttle(float throttle, bool w_held, bool s_held);

// 3D mode: the stick centre is zero thrust, the bottom full reverse.
float throttle_3d(float throttle);

// Which touch stick drives a command under "mode_touch" (transmitter mode 1 … 4; any other value
// behaves as 3). True: the left stick (`MovementJoystick`).
bool throttle_on_left_stick(int32_t mode_touch);
bool yaw_on_left_stick(int32_t mode_touch);
bool pitch_on_left_stick(int32_t mode_touch);
bool roll_on_left_stick(int32_t mode_touch);

// Touch roll: the negated horizontal reading, clamped (below −1 gives 1, above 1 gives −1).
float touch_roll(float horizontal);

}  // namespace uptilt::flight
