// The pilot's maths against the flight model's conventions: the tilt it asks for is the tilt
// the self-levelling quad takes, the raw axes read back as the sticks, and the way to a gate
// passes it in its own direction.

#include <gtest/gtest.h>

#include "pilot/pilot_math.h"

namespace uptilt::pilot {
namespace {

struct TiltCase {
  Vec3 thrust;
  float heading;
};

class TiltSticks : public ::testing::TestWithParam<TiltCase> {};

// The flight model levels to (pitch × 45°, heading, roll × 45°) as Euler angles: the up axis of
// that rotation must point along the thrust asked for.
TEST_P(TiltSticks, TheLevelledAttitudePointsUpAlongTheThrust) {
  const TiltCase c = GetParam();
  float pitch = 0, roll = 0;
  tilt_sticks(c.thrust, c.heading, 45, pitch, roll);
  const Quat q = quat_from_euler({pitch * 45, c.heading, roll * 45});
  const Vec3 up = q * Vec3{0, 1, 0};
  const Vec3 want = glm::normalize(c.thrust);
  EXPECT_NEAR(up.x, want.x, 1e-4f);
  EXPECT_NEAR(up.y, want.y, 1e-4f);
  EXPECT_NEAR(up.z, want.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Attitudes, TiltSticks,
                         ::testing::Values(TiltCase{{0, 1, 0}, 0}, TiltCase{{0, 1, 0.5f}, 0},
                                           TiltCase{{0.5f, 1, 0}, 0},
                                           TiltCase{{0.3f, 1, -0.4f}, 90},
                                           TiltCase{{-0.6f, 1, 0.2f}, 215},
                                           TiltCase{{0.2f, 1, 0.7f}, 330}));

TEST(TiltSticks, ForwardThrustIsNoseDownAndLeftIsRollLeft) {
  float pitch = 0, roll = 0;
  tilt_sticks({0, 1, 0.4f}, 0, 45, pitch, roll);
  EXPECT_GT(pitch, 0);  // +1 tips the nose down: forward
  EXPECT_NEAR(roll, 0, 1e-6f);
  tilt_sticks({-0.4f, 1, 0}, 0, 45, pitch, roll);
  EXPECT_GT(roll, 0);  // +1 rolls left
  tilt_sticks({0, 1, 3}, 0, 45, pitch, roll);
  EXPECT_EQ(pitch, 1);  // beyond the full stick it stays at the full stick
}

TEST(HeadingError, TurnsTheShortWayRound) {
  EXPECT_NEAR(heading_error(0, {1, 0, 0}), 90, 1e-4f);  // +x is to the right of +z
  EXPECT_NEAR(heading_error(350, {0.1736f, 0, 0.9848f}), 20, 0.01f);
  EXPECT_NEAR(heading_error(10, {-0.1736f, 0, 0.9848f}), -20, 0.01f);
  EXPECT_EQ(heading_error(45, {0, 1, 0}), 0);  // straight up: no heading to turn to
}

TEST(RawAxes, ReadBackThroughTheDemoMappingAsTheSticks) {
  // No inversion, scale 100, no trim, throttle zero at the bottom: the flight model takes
  // throttle = raw × 0.5 + 0.5 and yaw = −raw.
  const RawAxes a = raw_axes({0.25f, 0.5f, -0.3f, 0.8f});
  EXPECT_FLOAT_EQ(a.throttle * 0.5f + 0.5f, 0.25f);
  EXPECT_FLOAT_EQ(-a.yaw, 0.5f);
  EXPECT_FLOAT_EQ(a.pitch, -0.3f);
  EXPECT_FLOAT_EQ(a.roll, 0.8f);
  EXPECT_EQ(raw_axes({}).throttle, -1);  // at rest: the bottom of the stick
  EXPECT_EQ(raw_axes({2, -3, 0, 0}).yaw, 1);
}

GateFrame gate_at_origin() {
  GateFrame g;
  g.centre = {0, 2, 0};
  return g;  // facing +z, 3 m by 2.5 m
}

TEST(AimForGate, OnTheAxisInFrontItFollowsTheAxisThroughTheGate) {
  const Aim a = aim_for_gate(gate_at_origin(), {0.5f, 2, -20}, 16);
  EXPECT_TRUE(a.lined_up);
  EXPECT_NEAR(a.point.x, 0, 1e-5f);
  EXPECT_GT(a.point.z, -20);
  EXPECT_LE(a.point.z, 3);
  EXPECT_GT(a.speed, 8);
}

TEST(AimForGate, CloseBesideTheGateItBacksOutToTheFrontFirst) {
  const Aim a = aim_for_gate(gate_at_origin(), {6, 2, -2}, 16);
  EXPECT_FALSE(a.lined_up);
  EXPECT_NEAR(a.point.x, 0, 1e-5f);
  EXPECT_LT(a.point.z, -5);  // a fresh approach ahead of the gate
}

TEST(AimForGate, BehindTheGateItGoesRoundThePostsNotThroughThem) {
  const GateFrame g = gate_at_origin();
  const Aim a = aim_for_gate(g, {0.2f, 2, 5}, 16);  // right behind the opening
  EXPECT_FALSE(a.lined_up);
  EXPECT_GT(std::abs(a.point.x), g.half_width + 1);  // out to the side first
  EXPECT_GT(a.point.z, 0);                           // without crossing the gate's plane
  const Aim round = aim_for_gate(g, {7, 2, 3}, 16);  // out beside it
  EXPECT_LT(round.point.z, 0);                       // then round to the front
  EXPECT_GT(round.point.x, g.half_width);
}

TEST(AimForGate, InTheOpeningItKeepsStraightOn) {
  const Aim a = aim_for_gate(gate_at_origin(), {0.1f, 2.1f, 0.1f}, 16);
  EXPECT_TRUE(a.lined_up);
  EXPECT_GT(a.point.z, 1);
  EXPECT_NEAR(a.point.x, 0, 1e-5f);
}

}  // namespace
}  // namespace uptilt::pilot
