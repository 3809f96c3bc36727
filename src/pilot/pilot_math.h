#pragma once
// The pilot's pure maths: where to fly next for a gate, and how a wanted thrust turns into the
// sticks of self-levelling mode. No scene, no engine: a test calls them directly.

#include "platform/engine/math.h"

namespace uptilt::pilot {

// The four stick commands in the flight model's units: throttle 0 … 1, yaw +1 nose right,
// pitch +1 nose down, roll +1 roll left; the others −1 … 1.
struct Sticks {
  float throttle = 0;
  float yaw = 0;
  float pitch = 0;
  float roll = 0;
};

// A gate opening: the centre and axes of its trigger box, and its half width and height.
struct GateFrame {
  Vec3 centre{0};
  Vec3 forward{0, 0, 1};  // the direction that counts as passing
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  float half_width = 1.5f;
  float half_height = 1.25f;
};

// What to aim at for a gate, from the quad's position: a point and the speed to hold there.
struct Aim {
  Vec3 point{0};
  float speed = 0;        // m/s along the way to the point
  bool lined_up = false;  // on the gate's axis, in front of it: hold its height exactly
};

// The aim for a quad at `position`. In front of the opening within a funnel around its axis it
// follows the axis with a look-ahead, so the pass is straight and in the gate's direction;
// outside the funnel it flies to a point on the axis ahead of the gate first; behind the gate
// it goes round the posts.
Aim aim_for_gate(const GateFrame& gate, Vec3 position, float cruise_speed);

// Self-levelling sticks (pitch, roll) that tilt the quad's up axis along `thrust` (any length,
// world axes) for a quad whose heading is `heading_degrees`; `max_angle` is the tilt of a full
// stick (degrees). The tilt is taken as heading, then pitch about the turned x axis, then roll,
// as the flight model reads its own angles.
void tilt_sticks(Vec3 thrust, float heading_degrees, float max_angle, float& pitch, float& roll);

// Degrees to turn right (positive) or left to face `direction` (world, only x and z count)
// from `heading_degrees`; within −180 … 180.
float heading_error(float heading_degrees, Vec3 direction);

// Raw controller axis values for the demo's stick mapping (no inversion, scale 100, no trim,
// zero throttle at the bottom): the flight model reads back exactly `sticks`.
struct RawAxes {
  float yaw = 0;
  float throttle = -1;
  float roll = 0;
  float pitch = 0;
};
RawAxes raw_axes(const Sticks& sticks);

}  // namespace uptilt::pilot
