#pragma once
// The pure rules of the course layout: grid cells, the angle test, the lattice directions and
// the last gate's heading. Degrees and metres throughout; no scene needed.

#include <cstdint>

#include "platform/engine/math.h"

namespace uptilt::course {

inline constexpr int32_t kGridCells = 41;     // per axis; cell 20 holds the origin
inline constexpr float kCellSize = 20;        // m, also the lattice step of the gates
inline constexpr float kGateArea = 180;       // m: gates stand within ±180 on both axes
inline constexpr float kLeftEdgeTurn = -130;  // m: heading 270 turns around west of this
inline constexpr float kRayHeight = 99;       // m: every ground ray of the layout starts here

// Cell index 0 … 40 of a world x or z: cells are 20 m wide and centred on multiples of 20,
// cell 20 covering [−10, 10); everything below −390 is cell 0, from 390 up cell 40.
int32_t grid_cell(float world);

// Angle between two vectors in degrees, 0 … 180; 0 when either is (practically) zero.
// Single precision, so a candidate is judged the same way on every build.
float angle_degrees(Vec3 from, Vec3 to);

// The horizontal direction 90 degrees clockwise seen from above (towards increasing heading):
// the right-hand side of something facing `forward`.
Vec3 right_of(Vec3 forward);

// Heading (0, 90, 180, 270) from a candidate towards a gate dx, dz away (candidate minus
// gate) along the dominant axis of the separation; a tie takes the z rule.
int32_t heading_towards(float dx, float dz);

}  // namespace uptilt::course
