// The four stick commands from controller axes, touch sticks and the keyboard, as the flight
// step acquires them.

#include <ostream>

#include "flight_fixture.h"

namespace uptilt::test {
namespace {

class ControllerInput : public FlightTest {
 protected:
  ControllerInput() {
    pref("keyboardinput", 0);
    spec.quad_position = {0, 50, 0};  // in the air: nothing but the sticks matters
  }
};

TEST_F(ControllerInput, TwentyOneArmingStepsCaptureTheRestAtStepNineteen) {
  load();
  input.set_axis("joyaxis02", -0.5f);
  step(18);
  input.set_axis("joyaxis02", -1.0f);  // the reading of step 19 becomes the rest
  step(1);
  EXPECT_EQ(field<float>("oldthrottle"), -1.0f);
  input.set_axis("joyaxis02", 0.3f);  // far from rest, but still arming
  step(2);
  EXPECT_EQ(field<int32_t>("counter"), 21);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_FALSE(field<bool>("throttlemoved"));
  step(1);  // step 22
  EXPECT_TRUE(field<bool>("throttlemoved"));
  EXPECT_FLOAT_EQ(field<float>("throttle"), 0.35f);  // −0.3, × 0.5 + 0.5
  EXPECT_EQ(field<int32_t>("counter"), 21);
}

TEST_F(ControllerInput, ThrottleRestingAtFullGivesNothingUntilMovedATenth) {
  input.set_axis("joyaxis02", -1.0f);  // top of the stick: full
  load();
  step(30);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  input.set_axis("joyaxis02", -0.91f);
  step(1);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  input.set_axis("joyaxis02", -0.9f);
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), 0.95f);
  input.set_axis("joyaxis02", -1.0f);  // sticky: back at rest it follows
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), 1.0f);
}

struct ZeroCase {
  int32_t throttlezero;
  float axis;  // −1 top, +1 bottom
  float throttle;
};
void PrintTo(const ZeroCase& c, std::ostream* os) {
  *os << "throttlezero " << c.throttlezero << " axis " << c.axis;
}

class ThrottleZeroInScene : public ControllerInput,
                            public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ThrottleZeroInScene, IsReadEveryStep) {
  load();
  input.set_axis("joyaxis02", 0.8f);
  step(22);  // arming, then a move of 0.8 from the rest at 0
  pref("throttlezero", GetParam().throttlezero);
  input.set_axis("joyaxis02", GetParam().axis);
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), GetParam().throttle);
}

INSTANTIATE_TEST_SUITE_P(Values, ThrottleZeroInScene,
                         ::testing::Values(ZeroCase{1, 0, 0.5f}, ZeroCase{1, 1, 0},
                                           ZeroCase{1, -1, 1}, ZeroCase{0, 0, 0},
                                           ZeroCase{0, 0.6f, 0}, ZeroCase{0, -0.6f, 0.6f},
                                           ZeroCase{0, -1, 1}));

TEST_F(ControllerInput, DeadZonesInvertScaleAndTrimShapeTheRotationSticks) {
  pref("deadzone", 3);
  pref("lefthoriz_invertera", 0);
  pref("righthoriz_multiplicera", 50);
  pref("rightvert_trim", 10);
  load();
  struct Case {
    float yaw_raw, roll_raw, pitch_raw;
    float yaw, aileron, pitch;
  };
  const Case cases[] = {
      // Yaw: the raw value is negated first, and not inverted again here.
      {0.5f, 0, 0, -0.5f, 0, 0.1f},     {-0.019f, 0, 0, 0, 0, 0.1f},  // inside the small dead zone
      {-0.021f, 0, 0, 0.021f, 0, 0.1f},                               // just outside
      {0, 0.3f, 0, 0, -0.6f, 0.1f},                                   // roll: doubled, inverted
      {0, 0.009f, 0, 0, 0, 0.1f},                                     // doubled to 0.018: inside
      {0, 0, 0.09f, 0, 0, 0.0f},   // pitch: −0.09 + 0.1 = 0.01: inside
      {0, 0, -0.95f, 0, 0, 1.0f},  // 1.05 clamped
  };
  for (const Case& c : cases) {
    input.set_axis("joyaxis01", c.yaw_raw);
    input.set_axis("joyaxis04", c.roll_raw);
    input.set_axis("joyaxis05", c.pitch_raw);
    step(1);
    EXPECT_FLOAT_EQ(field<float>("yaw"), c.yaw) << c.yaw_raw;
    EXPECT_FLOAT_EQ(field<float>("aileron"), c.aileron) << c.roll_raw;
    EXPECT_NEAR(field<float>("pitch"), c.pitch, 1e-6f) << c.pitch_raw;
  }
}

TEST_F(ControllerInput, AStickRenamedBetweenStepsIsReadUnderItsNewName) {
  load();
  EXPECT_EQ(field<std::string>("lefthoriz"), "joyaxis01");
  input.set_axis("joyaxis01", 0.5f);
  input.set_axis("joyaxis03", -0.25f);
  step(1);
  EXPECT_EQ(field<float>("yaw"), 0.5f);  // negated, and inverted by default
  set_field<std::string>("lefthoriz", "joyaxis03");
  step(1);
  EXPECT_EQ(field<float>("yaw"), -0.25f);
  set_field<std::string>("lefthoriz", "joyaxis07");  // never held
  step(1);
  EXPECT_EQ(field<float>("yaw"), 0.0f);
  input.set_axis("joyaxis07", 1.0f);
  step(1);
  EXPECT_EQ(field<float>("yaw"), 1.0f);
}

TEST_F(ControllerInput, ThreeDModeStaysDisarmedUntilTheThrottleRisesAboveCentre) {
  pref("stabilizer", 2);
  pref("gravity", 0);
  load();
  step(21);                           // arming with the stick at its centre
  input.set_axis("joyaxis02", 0.6f);  // then below centre
  step(19);
  EXPECT_EQ(quad().armed3d, 0.0f);
  EXPECT_NEAR(field<float>("throttle"), -0.6f, 1e-6f);
  EXPECT_NEAR(body().velocity().y, 0, 1e-6f);  // no thrust at all
  input.set_axis("joyaxis02", 0.0f);           // the centre is zero, not above it
  step(1);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_EQ(quad().armed3d, 0.0f);
  input.set_axis("joyaxis02", -0.2f);
  step(1);
  EXPECT_EQ(quad().armed3d, 1.0f);
  input.set_axis("joyaxis02", 1.0f);  // bottom: full reverse
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), -1.0f);
  const float before = body().velocity().y;
  step(1);
  EXPECT_LT(body().velocity().y, before - 1.0f);  // pushed down along the body
}

TEST_F(FlightTest, KeyboardThrottleCarriesOverAndOvershootsOnce) {
  pref("keyboardinput", 2);
  spec.quad_position = {0, 50, 0};
  load();
  input.set_key(Key::w, true);
  step(50);
  EXPECT_LT(field<float>("throttle"), 1.0f);
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), 1.0199996f);
  step(5);
  EXPECT_FLOAT_EQ(field<float>("throttle"), 1.0199996f);
  input.set_key(Key::w, false);
  input.set_key(Key::s, true);
  step(51);
  EXPECT_GT(field<float>("throttle"), 0.0f);
  step(1);
  EXPECT_NEAR(field<float>("throttle"), -0.02f, 1e-6f);
  input.set_key(Key::s, false);
  step(3);
  EXPECT_NEAR(field<float>("throttle"), -0.02f, 1e-6f);
}

TEST_F(FlightTest, KeyboardAxesGiveYawPitchAndNegatedRoll) {
  pref("keyboardinput", 2);
  spec.quad_position = {0, 50, 0};
  load();
  input.set_axis("LeftHorizontal", 0.25f);
  input.set_axis("RightVertical", -0.5f);
  input.set_axis("RightHorizontal", 0.75f);
  step(1);
  EXPECT_EQ(field<float>("yaw"), 0.25f);
  EXPECT_EQ(field<float>("pitch"), -0.5f);
  EXPECT_EQ(field<float>("aileron"), -0.75f);
}

struct TouchCase {
  int32_t mode;
  // Expected commands from left (0.1, 0.2) and right (0.3, 0.4) sticks, as (H, V).
  float throttle, yaw, pitch, aileron;
};
void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << "mode " << c.mode;
}

class TouchModes : public FlightTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchModes, AssignTheSticksAsTheTransmitterModes) {
  spec.quad_position = {0, 50, 0};
  load();
  pref("mode_touch", GetParam().mode);  // read every step
  hold_sticks({0.1f, 0.2f}, {0.3f, 0.4f});
  step(1);
  EXPECT_FLOAT_EQ(field<float>("throttle"), GetParam().throttle);
  EXPECT_FLOAT_EQ(field<float>("yaw"), GetParam().yaw);
  EXPECT_FLOAT_EQ(field<float>("pitch"), GetParam().pitch);
  EXPECT_FLOAT_EQ(field<float>("aileron"), GetParam().aileron);
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchModes,
                         ::testing::Values(TouchCase{1, 0.7f, 0.1f, 0.2f, -0.3f},
                                           TouchCase{2, 0.6f, 0.1f, 0.4f, -0.3f},
                                           TouchCase{3, 0.7f, 0.3f, 0.2f, -0.1f},
                                           TouchCase{4, 0.6f, 0.3f, 0.4f, -0.1f},
                                           TouchCase{9, 0.7f, 0.3f, 0.2f, -0.1f}));

TEST_F(FlightTest, TouchReadingsBeyondTheRangeAreClamped) {
  spec.quad_position = {0, 50, 0};
  load();
  hold_sticks({1.2f, 1.2f}, {-1.2f, -1.2f});
  step(1);
  EXPECT_EQ(field<float>("throttle"), 1.0f);
  EXPECT_EQ(field<float>("yaw"), 1.0f);
  EXPECT_EQ(field<float>("pitch"), -1.0f);
  EXPECT_EQ(field<float>("aileron"), 1.0f);
  hold_sticks({-1.2f, -1.2f}, {1.2f, 1.2f});
  step(1);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_EQ(field<float>("aileron"), -1.0f);
}

TEST_F(FlightTest, ModeAndRatesAreReadEveryStep) {
  spec.quad_position = {0, 50, 0};
  load();
  step(1);
  EXPECT_EQ(field<float>("rate"), 0.5f);
  pref("rates", 1);
  pref("stabilizer", 1);
  step(1);
  EXPECT_EQ(field<float>("rate"), 1.0f);
  EXPECT_EQ(field<int32_t>("stabbe"), 1);
  EXPECT_EQ(field<float>("deltatid"), 0.02f * 60.0f);
}

}  // namespace
}  // namespace uptilt::test
