#pragma once
// Where a race gate's opening is and which way it is flown, from the console's view of it.

#include <cmath>

#include "game_process.h"

namespace uptilt::test {

struct GateOpening {
  double centre[3];   // the middle of the opening (its trigger's centre), m
  double forward[3];  // the direction a pass must take (the gate's z axis), unit
};

// `gate` is the reply of "get Gate N". Euler angles are applied about z, x, then y, so the
// z axis is (sin y cos x, −sin x, cos y cos x): a dive gate pitched by 90 faces straight down.
inline GateOpening gate_opening(const Json& gate) {
  const double pitch = gate["euler"][0].get<double>() * M_PI / 180.0;
  const double heading = gate["euler"][1].get<double>() * M_PI / 180.0;
  const Json c = gate["components"]["Collider"][0]["bounds_center"];
  return {
      {c[0].get<double>(), c[1].get<double>(), c[2].get<double>()},
      {std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch)}};
}

}  // namespace uptilt::test
