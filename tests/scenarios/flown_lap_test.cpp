// Each scenery's course flown for real at the default flight settings: a steady autopilot on
// the controller sticks in self-levelling mode, cruising at 20 m/s, lines up with each gate
// and flies through it. The timed lap must finish, in 30 to 60 seconds: the race the course
// is made for. (scripts/scenes/fly_course.py is the same pilot, for trying other speeds.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game_process.h"
#include "gate_geometry.h"
#include "sceneries.h"

namespace uptilt::test {
namespace {

// The default flight model: gravity 40 m/s², full thrust 50 × 1.2 / 0.5 = 120 m/s², linear
// drag 0.8 per second, self-levelling angle 45° at full stick.
constexpr double kGravity = 40, kFullThrust = 120, kDrag = 0.8, kMaxTilt = 45;
constexpr double kCruise = 20;    // m/s
constexpr int kStepLimit = 4000;  // 80 s of flight

double dot(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Sticks {
  double throttle, pitch, roll, yaw;  // throttle 0 … 1; tilts in degrees; yaw −1 … 1
};

// One control step towards gate `g` from position p, velocity v, heading psi (radians).
Sticks steer(const GateOpening& g, const double* p, const double* v, double psi) {
  double r[3], to[3], aim[3];
  for (int i = 0; i < 3; ++i) r[i] = p[i] - g.centre[i];
  const double along = dot(r, g.forward);  // negative before the opening
  const double lateral = std::sqrt(std::max(0.0, dot(r, r) - along * along));
  // The aim point backs off along the approach line while the quad is off it, so it turns in
  // from in front of the opening; between gates it rides up to 4 m higher, over parked cars.
  double lead = std::clamp(std::max(-along * 0.5, -along < 12 ? 1.6 * lateral : 0.0), 0.0, 15.0);
  if (along > -0.5 && lateral > 1.0) lead = std::max(lead, 6.0);
  for (int i = 0; i < 3; ++i) aim[i] = g.centre[i] - g.forward[i] * lead;
  if (std::abs(g.forward[1]) < 0.5) aim[1] += std::clamp(0.2 * (-along - 8), 0.0, 4.0);
  for (int i = 0; i < 3; ++i) to[i] = aim[i] - p[i];
  const double dist = std::max(std::sqrt(dot(to, to)), 1e-6);
  // Slower while the approach still turns, as a pilot lines up.
  const double line_up = dot(to, g.forward) / dist;
  const double near = std::max(0.0, 1 + along / 30);
  double speed = along < 0 ? kCruise * (1 - near * (1 - std::max(0.35, line_up))) : kCruise;
  if (along < 0 && lateral > 1.0 && -along < 6) speed = std::min(speed, 6.0);
  double want[3], thrust[3];
  for (int i = 0; i < 3; ++i) {
    want[i] = speed * to[i] / dist;
    thrust[i] = 2.5 * (want[i] - v[i]) + kDrag * v[i];  // per unit mass
  }
  thrust[1] = std::max(thrust[1] + kGravity, 5.0);
  const double fwd = thrust[0] * std::sin(psi) + thrust[2] * std::cos(psi);
  const double right = thrust[0] * std::cos(psi) - thrust[2] * std::sin(psi);
  const double deg = 180 / M_PI;
  Sticks s{};
  s.pitch = std::clamp(std::atan2(fwd, thrust[1]) * deg, -kMaxTilt, kMaxTilt);
  s.roll = std::clamp(std::atan2(right, thrust[1]) * deg, -kMaxTilt, kMaxTilt);
  const double tilt = std::max(std::abs(s.pitch), std::abs(s.roll)) / deg;
  s.throttle = std::clamp(thrust[1] / std::cos(tilt) / kFullThrust, 0.0, 1.0);
  const double error = std::remainder(std::atan2(want[0], want[2]) - psi, 2 * M_PI) * deg;
  s.yaw = std::clamp(error / 40, -1.0, 1.0);
  return s;
}

struct FlownLap : testing::TestWithParam<int> {};

TEST_P(FlownLap, TakesThirtyToSixtySecondsAtCruise) {
  const int scene = GetParam();
  GameProcess game({"--headless", "--scene", std::to_string(scene)});
  // Controller sticks: throttle (1 − axis 2) ÷ 2 with the stored defaults; pitch axis 5 and
  // roll axis 4 are tilt ÷ 45° (pitch negated); yaw axis 1.
  for (const char* line :
       {"pref set keyboardinput 0", "joystick connected", "pref set laps 1", "pref set race 1"})
    game.send(line);
  game.send("load " + std::to_string(scene));
  game.send("axis joyaxis02 1");
  std::string timer;
  int steps = 0, gate_number = 0;
  GateOpening gate{};
  for (; steps < kStepLimit; ++steps) {
    game.send("steps 1");
    timer = game.send("text Timer")["text"];
    if (timer.starts_with("Time: ")) break;
    const Json quad = game.send("get qav250");
    const Json& flight = quad["components"]["addforce"];
    ASSERT_EQ(flight["diecounter"], 0)
        << "crashed at " << quad["position"].dump() << " before gate " << flight["currentgate"];
    const int next = flight["currentgate"];
    if (next == 0) continue;  // the start lights: sit still
    double p[3], v[3];
    for (int i = 0; i < 3; ++i) {
      p[i] = quad["position"][i].get<double>();
      v[i] = quad["components"]["Rigidbody"]["velocity"][i].get<double>();
    }
    // The gate counts as passed on entering its trigger, still between the posts: off the
    // middle, the pilot flies on straight until clear of them before it turns for the next.
    GateOpening target = gate;
    if (next != gate_number) {
      double r[3];
      for (int i = 0; i < 3; ++i) r[i] = p[i] - gate.centre[i];
      const double along = dot(r, gate.forward);
      const double lateral = std::sqrt(std::max(0.0, dot(r, r) - along * along));
      if (gate_number == 0 || along > 0.6 || lateral < 0.8) {
        gate_number = next;
        gate = target = gate_opening(game.send("get Gate " + std::to_string(next)));
      } else {
        for (int i = 0; i < 3; ++i) target.centre[i] += 10 * gate.forward[i];
      }
    }
    const Sticks s = steer(target, p, v, quad["euler"][1].get<double>() * M_PI / 180);
    game.send("axis joyaxis02 " + std::to_string(1 - 2 * s.throttle));
    game.send("axis joyaxis05 " + std::to_string(-s.pitch / kMaxTilt));
    game.send("axis joyaxis04 " + std::to_string(s.roll / kMaxTilt));
    game.send("axis joyaxis01 " + std::to_string(s.yaw));
  }
  ASSERT_TRUE(timer.starts_with("Time: ")) << "no finish after " << steps << " steps: " << timer;
  const double seconds = std::stod(timer.substr(6));
  std::printf("scenery %d: %s\n", scene, timer.c_str());
  EXPECT_GE(seconds, 30);
  EXPECT_LE(seconds, 60);
}

INSTANTIATE_TEST_SUITE_P(Sceneries, FlownLap, kSceneries, scenery_name);

}  // namespace
}  // namespace uptilt::test
