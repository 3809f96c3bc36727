#pragma once
// Small numeric helpers of the flight model.

#include <string>

#include "platform/engine/math.h"

namespace uptilt::flight {

// Angle between two vectors, degrees, in 32-bit floats: the arccos of the clamped cosine
// × 57.29578; 0 when √(|a|² |b|²) is below 1e-15 (either vector practically zero).
float angle_degrees(Vec3 a, Vec3 b);

// Fixed point with two decimals and '.' as separator, whatever the locale: the float's exact
// value rounded, so 12.34f gives "12.34" and 52.1f "52.10".
std::string fixed2(float value);

}  // namespace uptilt::flight
