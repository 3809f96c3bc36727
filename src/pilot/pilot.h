#pragma once
// The flying part of the demo pilot: from the quad's state and the gate to pass next to the
// four stick commands of self-levelling mode. A cascade: the gate gives a point and a speed
// (pilot_math), a velocity and a height loop give the acceleration wanted, gravity and drag
// are added back to give the thrust vector, and the thrust vector gives throttle and tilt.
// The nose turns towards where the quad is going, so the FPV camera looks ahead.

#include <functional>
#include <limits>

#include "pilot/pilot_math.h"

namespace uptilt::pilot {

struct QuadState {
  Vec3 position{0};
  Vec3 velocity{0};      // m/s, world axes
  float heading = 0;     // degrees about y
  float ground = -1e9f;  // world height of the surface below, as far as a ray sees
};

// What the pilot knows of its quad: the flight settings in use.
struct QuadModel {
  float mass = 0.5f;
  float drag = 0.8f;       // 1/s
  float gravity = 40;      // m/s², downwards
  float full_thrust = 60;  // N at throttle 1
  float max_angle = 45;    // degrees of tilt at full stick
};

struct PilotTuning {
  float cruise_speed = 16;     // m/s between gates
  float cruise_clearance = 5;  // m above the ground between gates, over tree trunks
  float min_clearance = 1.2f;  // m above the ground, always
  float max_tilt = 42;         // degrees, a little inside the full stick
};

// What the pilot's eyes see along a way: the lowest height, at or above the one asked, at which
// the way is clear, and how far ahead the first obstacle stands at the quad's own height.
struct Clearance {
  float height = 0;
  float distance = std::numeric_limits<float>::infinity();  // m; infinity: nothing in the way
  // A flat unit direction a little to the side whose way is clear at the height asked, when
  // that height is not clear straight ahead (a post to pass beside); zero when there is none.
  Vec3 detour{0};
};

// The clearance of the straight way from `from` (x, z) along the flat unit `direction` for
// `length` metres, for a wanted `height`.
using ClearHeight = std::function<Clearance(Vec3 from, Vec3 direction, float length, float height)>;

// Sticks for one frame towards `gate`, the gate shown next. Between gates the way is looked
// along with `clear` (may be empty: nothing in the way).
Sticks fly(const QuadState& quad, const QuadModel& model, const GateFrame& gate,
           const PilotTuning& tuning = {}, const ClearHeight& clear = {});

// Sticks that hold the quad still in the air at `point` (after the finish).
Sticks hover(const QuadState& quad, const QuadModel& model, Vec3 point,
             const PilotTuning& tuning = {});

}  // namespace uptilt::pilot
