// Gate candidates and placement. A course grows from gate 1: each later gate is proposed on the
// 20 m lattice around the gate placed last, first ahead of it (14 attempts, kept within 60
// degrees of its heading), then anywhere near it (26 attempts).

#include <string>

#include "course/generatorscript.h"
#include "platform/engine/engine.h"

namespace uptilt {
namespace {

constexpr int32_t kAttempts = 40;       // per gate
constexpr int32_t kAheadAttempts = 14;  // the first ones, ahead of the last gate
constexpr float kLowGate = 3.6f;        // m above the ground
constexpr float kHighGate = 11;         // m above the ground; one gate in five
constexpr float kLowBelow = 4;          // m: gates lower than this lose their middlebar
constexpr float kAheadCone = 60;        // degrees either side of the last gate's heading

std::string numbered(const char* stem, int32_t number) {
  return stem + std::to_string(number);
}

}  // namespace

bool generatorscript::place_first_gate() {
  Random& random = engine().random();
  for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    xpos = course::kCellSize * static_cast<float>(random.range(-5, 5));
    zpos = course::kCellSize * static_cast<float>(random.range(-5, 5));
    ypos = kLowGate;
    rot = 90 * random.range(0, 4);
    if (placegate(1, xpos, ypos, zpos, rot, false)) return true;
  }
  return false;
}

bool generatorscript::place_next_gate(int32_t number) {
  Random& random = engine().random();
  const int32_t half = size / 2;
  for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    checkingbehind = attempt < kAheadAttempts;
    if (checkingbehind) {
      // a steps ahead and b steps to the side, |b| < a, so the candidate lies in a wedge
      // ahead; the 60-degree test trims it.
      const int32_t a = random.range(2, half + 2);
      const Vec3 right = course::right_of(latest_riktning);
      const int32_t b = random.range(1 - a, a - 1);
      const float ahead = course::kCellSize * static_cast<float>(a);
      const float aside = course::kCellSize * static_cast<float>(b);
      xpos = latest_pos.x + latest_riktning.x * ahead + right.x * aside;
      zpos = latest_pos.z + latest_riktning.z * ahead + right.z * aside;
    } else {
      xpos =
          latest_pos.x + course::kCellSize * static_cast<float>(random.range(-half - 1, half + 1));
      zpos =
          latest_pos.z + course::kCellSize * static_cast<float>(random.range(-half - 1, half + 1));
    }
    ypos = kLowGate;
    if (random.range(0, 5) == 1) ypos = kHighGate;
    rot = 90 * random.range(0, 4);
    // The drawn heading still took its draw.
    if (number == numgates) rot = closing_heading(xpos, zpos, rot);
    if (placegate(number, xpos, ypos, zpos, rot, checkingbehind)) return true;
  }
  return false;
}

// The last gate closes the lap, so it faces the course's first gate, measured from that gate's
// actual (jittered) position. Without a "Gate 1" (all 40 first attempts failed) the race
// renumbers the gates it finds, and the lowest-numbered gate placed becomes its gate 1: the last
// gate faces that one instead. With no earlier gate at all it keeps the drawn heading.
int32_t generatorscript::closing_heading(float x, float z, int32_t drawn) const {
  for (int32_t k = 1; k < numgates; ++k) {
    if (const GameObject* first = scene().find(numbered("Gate ", k))) {
      const Vec3 p = first->position();
      return course::heading_towards(x - p.x, z - p.z);
    }
  }
  return drawn;
}

bool generatorscript::placegate(int32_t number, float x, float height, float z, int32_t heading,
                                bool check_ahead) {
  if (!port || !gate) return false;
  if (z > course::kGateArea || x < -course::kGateArea || x > course::kGateArea ||
      z < -course::kGateArea)
    return false;
  if (checkgrid(x, z) != 0) return false;
  // The height compared is the offset as given against the last gate's absolute height: on
  // high ground more candidates ahead fail, as they always have.
  if (check_ahead &&
      course::angle_degrees(Vec3{x, height, z} - latest_pos, latest_riktning) > kAheadCone)
    return false;
  // Only the west edge turns a gate around: one facing west there would lead off the course.
  if (number != numgates && heading == 270 && x < course::kLeftEdgeTurn) heading = 90;
  float ground = 0;
  if (!gate_height(x, z, height, ground)) return false;

  const Vec3 at{x, ground, z};
  const Quat facing = quat_from_euler({0, static_cast<float>(heading), 0});
  GameObject& frame = scene().instantiate(*port);
  frame.set_position(at);
  frame.set_rotation(facing);
  GameObject& race_gate = scene().instantiate(*gate);
  race_gate.set_position(at);
  race_gate.set_rotation(facing);
  frame.set_name(numbered("Port ", number));
  race_gate.set_name(numbered("Gate ", number));
  setgrid(x, z, number);

  // Remembered before the jitter, so later candidates stay on the lattice.
  latest_pos = at;
  latest_rot = static_cast<float>(heading);
  latest_riktning = race_gate.forward();
  if (number >= 0 && number < kGateSlots) {
    gatepos[static_cast<size_t>(number)] = at;
    gatenormal[static_cast<size_t>(number)] = latest_riktning;
  }

  Random& random = engine().random();
  const int32_t dx = random.range(-3, 3);
  const int32_t dy = random.range(0, 1);  // always 0, but the draw is taken
  const int32_t dz = random.range(-3, 3);
  const int32_t tx = random.range(-3, 3);
  const int32_t ty = random.range(-12, 12);
  const int32_t tz = random.range(-3, 3);
  const Vec3 offset{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz)};
  // The tilt acts in the gate's own axes: heading first, then the lean and the extra turn.
  const Quat tilted = facing * quat_from_euler({static_cast<float>(tx), static_cast<float>(ty),
                                                static_cast<float>(tz)});
  for (GameObject* moved : {&race_gate, &frame}) {
    moved->set_position(moved->position() + offset);
    moved->set_rotation(tilted);
  }
  if (height < kLowBelow)
    if (GameObject* bar = frame.child("middlebar")) bar->set_active(false);
  return true;
}

}  // namespace uptilt
