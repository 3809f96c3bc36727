// Pilots' rate curves flown in the meadow through the console: the steady rate at full and half
// stick is the curve's, a new target is reached quickly and cleanly, and self-levelling keeps
// the game's rule.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {
namespace {

constexpr int kMeadow = 8;

double degrees_per_second(const Json& w) {
  const double x = w[0].get<double>(), y = w[1].get<double>(), z = w[2].get<double>();
  return std::sqrt(x * x + y * y + z * z) * 180.0 / M_PI;
}

// A quad in acro, keyboard sticks, high in the air over the meadow, with the given store keys.
struct Flight {
  explicit Flight(const std::vector<std::pair<std::string, int>>& prefs, int stabilizer = 1) {
    game.send("pref set keyboardinput 2");
    game.send("pref set stabilizer " + std::to_string(stabilizer));
    for (const auto& [key, value] : prefs)
      game.send("pref set " + key + " " + std::to_string(value));
    game.send("load " + std::to_string(kMeadow));
    game.send("set qav250 position 0 120 0");
  }
  void stick(const std::string& axis, double v) {
    game.send("axis " + axis + " " + std::to_string(v));
  }
  double rate() {
    return degrees_per_second(
        game.send("get qav250")["components"]["Rigidbody"]["angular_velocity"]);
  }
  GameProcess game{{"--headless", "--scene", std::to_string(kMeadow)}};
};

struct CurveCase {
  const char* name;
  std::vector<std::pair<std::string, int>> prefs;
  double full;  // deg/s the curve gives at full stick
  double half;
  const char* axis;  // the keyboard axis that moves the stick
};
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name << " on " << c.axis;
}

class RateCurveFlight : public testing::TestWithParam<CurveCase> {};

TEST_P(RateCurveFlight, SteadyRateAtFullAndHalfStickIsTheCurves) {
  const CurveCase& c = GetParam();
  Flight f(c.prefs);
  f.stick(c.axis, 1);
  f.game.send("steps 30");
  const double full = f.rate();
  f.stick(c.axis, 0.5);
  f.game.send("steps 30");
  const double half = f.rate();
  std::printf("%s on %s: full %.1f (curve %.1f), half %.1f (curve %.1f) deg/s\n", c.name, c.axis,
              full, c.full, half, c.half);
  EXPECT_NEAR(full, c.full, 0.02 * c.full);
  EXPECT_NEAR(half, c.half, 0.02 * c.half);
}

const std::vector<std::pair<std::string, int>> kBetaflightClassic = {
    {"ratecurve", 1}, {"bf_rcrate", 100}, {"bf_superrate", 70}, {"bf_rcexpo", 0}};
const std::vector<std::pair<std::string, int>> kBetaflightExpo = {
    {"ratecurve", 1}, {"bf_rcrate", 120}, {"bf_superrate", 75}, {"bf_rcexpo", 30}};
const std::vector<std::pair<std::string, int>> kActualDefault = {
    {"ratecurve", 2}, {"actual_center", 70}, {"actual_maxrate", 670}, {"actual_expo", 0}};
const std::vector<std::pair<std::string, int>> kActualFast = {
    {"ratecurve", 2}, {"actual_center", 200}, {"actual_maxrate", 1000}, {"actual_expo", 40}};

INSTANTIATE_TEST_SUITE_P(
    Settings, RateCurveFlight,
    testing::Values(
        // 200 / (1 − 0.7) at full stick; 100 / (1 − 0.35) at half.
        CurveCase{"Betaflight 1.0/0.7/0", kBetaflightClassic, 666.67, 153.85, "LeftHorizontal"},
        CurveCase{"Betaflight 1.0/0.7/0", kBetaflightClassic, 666.67, 153.85, "RightHorizontal"},
        CurveCase{"Betaflight 1.0/0.7/0", kBetaflightClassic, 666.67, 153.85, "RightVertical"},
        // 240 / 0.25; 240 (0.5 · 0.125 · 0.3 + 0.5 · 0.7) / 0.625.
        CurveCase{"Betaflight 1.2/0.75/0.3", kBetaflightExpo, 960, 141.6, "RightHorizontal"},
        // 670; 35 + 600 · 0.25.
        CurveCase{"Actual 70/670/0", kActualDefault, 670, 185, "LeftHorizontal"},
        CurveCase{"Actual 70/670/0", kActualDefault, 670, 185, "RightVertical"},
        // 1000; 100 + 800 · 0.5 (0.5⁵ · 0.4 + 0.5 · 0.6).
        CurveCase{"Actual 200/1000/0.4", kActualFast, 1000, 225, "RightHorizontal"}),
    [](const testing::TestParamInfo<CurveCase>& p) { return "Case" + std::to_string(p.index); });

// From a steady roll at half stick to full stick: the rate per 20 ms step.
TEST(RateCurveStep, ReachesNinetyPercentWithinSixtyMsWithLittleOvershoot) {
  Flight f(kActualDefault);
  f.stick("RightHorizontal", 0.5);
  f.game.send("steps 30");
  const double from = f.rate();
  const double to = 670;
  f.stick("RightHorizontal", 1);
  std::vector<double> rates;
  for (int step = 0; step < 25; ++step) {
    f.game.send("steps 1");
    rates.push_back(f.rate());
  }
  std::printf("step response from %.1f deg/s:", from);
  for (size_t i = 0; i < 6; ++i) std::printf(" %.1f", rates[i]);
  std::printf(" ... %.1f\n", rates.back());
  const double change = to - from;
  EXPECT_GE(rates[2] - from, 0.9 * change) << "three steps: 60 ms";
  double peak = 0;
  for (double r : rates) peak = std::max(peak, r);
  EXPECT_LT(peak - to, 0.1 * change) << "overshoot";
  EXPECT_NEAR(rates.back(), to, 0.02 * to);
}

// Back to the centre, the quad stops turning and holds its attitude.
TEST(RateCurveStep, CentredSticksStopTheRotation) {
  Flight f(kBetaflightClassic);
  f.stick("RightVertical", 1);
  f.game.send("steps 20");
  f.stick("RightVertical", 0);
  f.game.send("steps 10");
  EXPECT_LT(f.rate(), 0.1);
  const Json before = f.game.send("get qav250")["euler"];
  f.game.send("steps 20");
  const Json after = f.game.send("get qav250")["euler"];
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(after[i].get<double>(), before[i].get<double>(), 0.5) << "axis " << i;
}

// 3D mode flies the curve as acro does; the game allows it with a controller only.
TEST(RateCurve3D, TurnsAtTheCurvesRate) {
  Flight f(kActualFast, 2);
  f.game.send("joystick connected");
  f.game.send("pref set keyboardinput 0");
  f.game.send("pref set stabilizer 2");
  f.game.send("load " + std::to_string(kMeadow));
  f.game.send("set qav250 position 0 120 0");
  f.stick("joyaxis01", 1);  // the yaw stick's default axis
  f.game.send("steps 30");
  EXPECT_EQ(f.game.send("pref get stabilizer")["value"], 2);
  EXPECT_NEAR(f.rate(), 1000, 20);
}

// In self-levelling the curve keys change nothing: the same flight, bit for bit, as without.
TEST(RateCurveSelfLevelling, KeepsTheGamesRule) {
  Flight with(kBetaflightClassic, 0);
  Flight without({}, 0);
  for (Flight* f : {&with, &without}) {
    f->stick("RightHorizontal", 1);
    f->stick("LeftHorizontal", 0.6);
    f->game.send("steps 25");
  }
  const Json a = with.game.send("get qav250");
  const Json b = without.game.send("get qav250");
  EXPECT_EQ(a["euler"], b["euler"]);
  EXPECT_EQ(a["components"]["Rigidbody"]["angular_velocity"],
            b["components"]["Rigidbody"]["angular_velocity"]);
}

}  // namespace
}  // namespace uptilt::test
