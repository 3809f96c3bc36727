// Pilots' rate curves against hand-worked values of the published formulas, and the rate
// controller on a body stepped as the physics step does.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "flight/rate_curves.h"

namespace uptilt::flight {
namespace {

struct CurveCase {
  RateSettings settings;
  float stick;
  float deg_per_s;
};
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << (c.settings.curve == RateCurve::betaflight ? "betaflight " : "actual ") << c.settings.a
      << "/" << c.settings.b << "/" << c.settings.c << " at " << c.stick;
}

class Curve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curve, GivesTheFormulasRate) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(curve_rate(c.settings, c.stick), c.deg_per_s, 0.01f);
  EXPECT_NEAR(curve_rate(c.settings, -c.stick), -c.deg_per_s, 0.01f) << "odd in the stick";
}

constexpr RateSettings bf(float r, float s, float e) {
  return {RateCurve::betaflight, r, s, e};
}
constexpr RateSettings actual(float c, float m, float e) {
  return {RateCurve::actual, c, m, e};
}

INSTANTIATE_TEST_SUITE_P(
    Table, Curve,
    ::testing::Values(
        // 200 × 1.0 / (1 − 0.7): the classic defaults.
        CurveCase{bf(1.0f, 0.7f, 0), 1, 666.667f},
        CurveCase{bf(1.0f, 0.7f, 0), 0.5f, 153.846f},  // 100 / 0.65
        CurveCase{bf(1.0f, 0, 0), 1, 200}, CurveCase{bf(1.0f, 0, 0), 0.25f, 50},
        // Expo softens the middle, never the end: 0.5 (0.125 · 0.5 + 0.5) = 0.28125.
        CurveCase{bf(1.0f, 0.7f, 0.5f), 0.5f, 86.538f},
        CurveCase{bf(1.0f, 0.7f, 0.5f), 1, 666.667f}, CurveCase{bf(1.2f, 0.75f, 0.1f), 1, 960},
        // RC rate above 2 is stretched (2.5 → 9.77), and the target is limited to 1998.
        CurveCase{bf(2.5f, 0, 0), 0.1f, 195.4f}, CurveCase{bf(2.5f, 0.8f, 0), 1, 1998},
        CurveCase{actual(70, 670, 0), 1, 670},
        CurveCase{actual(70, 670, 0), 0.5f, 185},  // 35 + 600 · 0.25
        // 0.5 (0.5⁵ · 0.5 + 0.25) = 0.1328125 of the 600 deg/s above the centre.
        CurveCase{actual(200, 800, 0.5f), 0.5f, 179.6875f},
        CurveCase{actual(200, 800, 0.5f), 1, 800},
        // A maximum below the centre sensitivity leaves the straight line.
        CurveCase{actual(100, 50, 0), 1, 100}, CurveCase{actual(100, 50, 0), 0.3f, 30},
        CurveCase{actual(70, 670, 0), 0, 0}, CurveCase{bf(1.0f, 0.7f, 0.5f), 0, 0}));

TEST(Curve, SticksBeyondTheEndReadAsTheEndAndNaNAsCentre) {
  const RateSettings s = bf(1.0f, 0.7f, 0);
  EXPECT_FLOAT_EQ(curve_rate(s, 1.7f), curve_rate(s, 1));
  EXPECT_FLOAT_EQ(curve_rate(s, -3), curve_rate(s, -1));
  EXPECT_EQ(curve_rate(s, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(betaflight_rate(1, 1.0f, 1.5f, 0), kMaxSetpoint) << "super rate past 1 stays bounded";
}

TEST(Curve, TheGamesModelHasNoTargetRate) {
  const RateSettings game{};
  EXPECT_FALSE(uses_target_rates(game));
  EXPECT_EQ(curve_rate(game, 1), 0);
  EXPECT_TRUE(uses_target_rates(bf(1, 0.7f, 0)));
  EXPECT_TRUE(uses_target_rates(actual(70, 670, 0)));
  EXPECT_FALSE(uses_target_rates(RateSettings{static_cast<RateCurve>(7), 1, 1, 1}));
}

// One axis of a body stepped as the physics does: ω += τ / I dt, then ω ×= (1 − d dt).
struct Axis {
  float inertia;
  float drag;
  float rate = 0;
  void step(float target, float dt = 0.02f) {
    const float torque = rate_torque(target, rate, inertia, drag, dt, 0.7f);
    rate = (rate + torque / inertia * dt) * (1 - drag * dt);
  }
};

struct BodyCase {
  float inertia;
  float drag;
  float target;
};
class RateController : public ::testing::TestWithParam<BodyCase> {};

TEST_P(RateController, ReachesNinetyPercentWithinSixtyMsWithoutOvershootAndHolds) {
  const BodyCase c = GetParam();
  Axis axis{c.inertia, c.drag, 0};
  float peak = 0;
  for (int step = 1; step <= 3; ++step) {
    axis.step(c.target);
    peak = std::max(peak, axis.rate / c.target);
  }
  EXPECT_GE(axis.rate / c.target, 0.9f) << "after 60 ms";
  for (int step = 0; step < 200; ++step) {
    axis.step(c.target);
    peak = std::max(peak, axis.rate / c.target);
  }
  EXPECT_LT(peak, 1.001f) << "no overshoot";
  EXPECT_NEAR(axis.rate, c.target, std::fabs(c.target) * 1e-4f) << "the drag is compensated";
}

INSTANTIATE_TEST_SUITE_P(Bodies, RateController,
                         ::testing::Values(BodyCase{0.002f, 30, 11.64f}, BodyCase{0.01f, 0, -3},
                                           BodyCase{0.0005f, 23.1f, 34.87f},
                                           BodyCase{1.0f, 5, 0.2f}));

TEST(RateController, GivesNoTorqueItCannotMeanOrWithoutABody) {
  EXPECT_EQ(rate_torque(10, 0, 0, 30, 0.02f, 0.7f), 0) << "no inertia before the body exists";
  EXPECT_EQ(rate_torque(10, 0, 0.002f, 30, 0, 0.7f), 0);
  EXPECT_EQ(rate_torque(10, 0, 0.002f, 60, 0.02f, 0.7f), 0) << "drag stopping it within a step";
  EXPECT_EQ(rate_torque(2, 2, 0.002f, 0, 0.02f, 0.7f), 0) << "on target without drag";
}

}  // namespace
}  // namespace uptilt::flight
