// Stick conditioning: the controller pipeline, dead zones, throttle rules, the keyboard
// throttle and the touch-stick assignment.

#include <gtest/gtest.h>
#include <ostream>

#include "flight/stick_input.h"

namespace uptilt::flight {
namespace {

struct AxisCase {
  float raw;
  int32_t invert, scale, trim;
  float expected;
};
void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << "raw " << c.raw << " invert " << c.invert << " scale " << c.scale << " trim " << c.trim;
}

class ControllerAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ControllerAxis, DividesInvertsTrimsThenClamps) {
  const AxisCase& c = GetParam();
  EXPECT_FLOAT_EQ(condition_axis(c.raw, c.invert, c.scale, c.trim), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pipeline, ControllerAxis,
    ::testing::Values(AxisCase{0.5f, 1, 100, 0, -0.5f},  // invert 1 negates
                      AxisCase{0.5f, 0, 100, 0, 0.5f},   // any other flag leaves it
                      AxisCase{0.5f, 2, 100, 0, 0.5f},
                      AxisCase{0.25f, 0, 50, 0, 0.5f},     // scale 50 doubles
                      AxisCase{0.5f, 0, 200, 0, 0.25f},    // 200 halves
                      AxisCase{0.5f, 0, 100, 10, 0.6f},    // trim ÷ 100 added
                      AxisCase{0.5f, 1, 100, 25, -0.25f},  // after the inversion
                      AxisCase{0.9f, 0, 50, 0, 1.0f},      // clamped after scaling
                      AxisCase{-0.9f, 0, 50, 0, -1.0f},
                      AxisCase{0.95f, 0, 100, 20, 1.0f},  // and after the trim
                      AxisCase{-1.0f, 1, 100, -150, -0.5f}));

struct DeadZoneCase {
  int32_t code;
  float value;
  float expected;
};
void PrintTo(const DeadZoneCase& c, std::ostream* os) {
  *os << "code " << c.code << " value " << c.value;
}

class DeadZone : public ::testing::TestWithParam<DeadZoneCase> {};

TEST_P(DeadZone, ZeroesStrictlyInsideTheThreshold) {
  const DeadZoneCase& c = GetParam();
  EXPECT_EQ(apply_dead_zone(c.value, c.code), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DeadZone,
    ::testing::Values(DeadZoneCase{3, 0.019f, 0}, DeadZoneCase{3, 0.021f, 0.021f},
                      DeadZoneCase{3, -0.019f, 0}, DeadZoneCase{3, -0.021f, -0.021f},
                      // 0.02f lies just below the decimal 0.02, compared at double precision.
                      DeadZoneCase{3, 0.02f, 0}, DeadZoneCase{3, -0.02f, 0},
                      DeadZoneCase{2, 0.049f, 0}, DeadZoneCase{2, 0.051f, 0.051f},
                      DeadZoneCase{1, 0.089f, 0}, DeadZoneCase{1, -0.089f, 0},
                      DeadZoneCase{1, 0.091f, 0.091f}, DeadZoneCase{0, 0.001f, 0.001f},  // off
                      DeadZoneCase{4, 0.001f, 0.001f},  // unknown codes: off
                      DeadZoneCase{-1, 0.001f, 0.001f}));

TEST(ControllerThrottle, StaysZeroUntilTheStickLeavesItsRestByAtLeastATenth) {
  // Resting at full: the vertical axis reads −1 at the top, inverted to +1.
  const float rest = -1.0f;
  bool moved = false;
  EXPECT_EQ(controller_throttle(-1.0f, rest, moved, 1, 0, 1, 0), 0.0f);
  EXPECT_EQ(controller_throttle(-0.91f, rest, moved, 1, 0, 1, 0), 0.0f);
  EXPECT_FALSE(moved);
  EXPECT_FLOAT_EQ(controller_throttle(-0.9f, rest, moved, 1, 0, 1, 0), 0.95f);
  EXPECT_TRUE(moved);
  // Sticky: back at rest it follows the stick.
  EXPECT_FLOAT_EQ(controller_throttle(-1.0f, rest, moved, 1, 0, 1, 0), 1.0f);

  bool moved_down = false;
  controller_throttle(0.3f, 0.4f, moved_down, 1, 0, 1, 0);
  EXPECT_TRUE(moved_down);  // 0.1 below the rest counts too
}

struct ZeroCase {
  int32_t throttlezero, stabbe;
  float stick;  // conditioned: −1 bottom … +1 top
  float expected;
};
void PrintTo(const ZeroCase& c, std::ostream* os) {
  *os << "throttlezero " << c.throttlezero << " stabbe " << c.stabbe << " stick " << c.stick;
}

class ThrottleZero : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ThrottleZero, MapsTheStickTravel) {
  const ZeroCase& c = GetParam();
  bool moved = true;
  // invert 0 so that the scaled value is the conditioned stick.
  EXPECT_FLOAT_EQ(controller_throttle(c.stick, 5, moved, 0, 0, c.throttlezero, c.stabbe),
                  c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ThrottleZero,
                         ::testing::Values(ZeroCase{1, 0, -1, 0}, ZeroCase{1, 0, 0, 0.5f},
                                           ZeroCase{1, 0, 1, 1}, ZeroCase{0, 0, -1, 0},
                                           ZeroCase{0, 0, -0.4f, 0}, ZeroCase{0, 0, 0, 0},
                                           ZeroCase{0, 0, 0.5f, 0.5f}, ZeroCase{0, 1, 1, 1},
                                           // 3D mode always maps the whole travel to 0 … 1.
                                           ZeroCase{0, 2, -1, 0}, ZeroCase{0, 2, 0, 0.5f}));

TEST(KeyboardThrottle, WFromZeroOvershootsOnceThenSBringsItBelowZero) {
  float t = 0;
  for (int k = 0; k < 50; ++k) t = keyboard_throttle(t, true, false);
  EXPECT_LT(t, 1.0f);  // the 32-bit sum of fifty 0.02 is 0.9999996
  EXPECT_NEAR(t, 0.9999996f, 1e-7f);
  t = keyboard_throttle(t, true, false);
  EXPECT_FLOAT_EQ(t, 1.0199996f);
  EXPECT_EQ(keyboard_throttle(t, true, false), t);
  EXPECT_EQ(keyboard_throttle(t, false, false), t);  // released: kept

  int steps = 0;
  while (t > 0) {
    t = keyboard_throttle(t, false, true);
    ++steps;
  }
  EXPECT_EQ(steps, 52);
  EXPECT_NEAR(t, -0.02f, 1e-6f);
  EXPECT_EQ(keyboard_throttle(t, false, true), t);
}

TEST(Throttle3d, CentreIsZeroAndBottomFullReverse) {
  EXPECT_EQ(throttle_3d(0.5f), 0.0f);
  EXPECT_EQ(throttle_3d(0.0f), -1.0f);
  EXPECT_EQ(throttle_3d(1.0f), 1.0f);
}

struct TouchMode {
  int32_t mode;
  bool throttle_left, yaw_left, pitch_left, roll_left;
};
void PrintTo(const TouchMode& c, std::ostream* os) {
  *os << "mode " << c.mode;
}

class TouchAssignment : public ::testing::TestWithParam<TouchMode> {};

TEST_P(TouchAssignment, FollowsTheTransmitterMode) {
  const TouchMode& c = GetParam();
  EXPECT_EQ(throttle_on_left_stick(c.mode), c.throttle_left);
  EXPECT_EQ(yaw_on_left_stick(c.mode), c.yaw_left);
  EXPECT_EQ(pitch_on_left_stick(c.mode), c.pitch_left);
  EXPECT_EQ(roll_on_left_stick(c.mode), c.roll_left);
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchAssignment,
                         ::testing::Values(TouchMode{1, false, true, true, false},
                                           TouchMode{2, true, true, false, false},
                                           TouchMode{3, false, false, true, true},
                                           TouchMode{4, true, false, false, true},
                                           // Anything else behaves as 3.
                                           TouchMode{0, false, false, true, true},
                                           TouchMode{5, false, false, true, true},
                                           TouchMode{-2, false, false, true, true}));

TEST(TouchRoll, IsTheNegatedClampedReading) {
  EXPECT_EQ(touch_roll(1.2f), -1.0f);
  EXPECT_EQ(touch_roll(-1.2f), 1.0f);
  EXPECT_EQ(touch_roll(0.5f), -0.5f);
  EXPECT_EQ(clamp_unit(1.2f), 1.0f);
  EXPECT_EQ(clamp_unit(-1.2f), -1.0f);
}

}  // namespace
}  // namespace uptilt::flight
