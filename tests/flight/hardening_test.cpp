// Stored settings, axis values and input switches that once made the quad's state non-finite or
// crashed the step: each case flies a while and checks that the body stays finite.

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

#include "flight/expo.h"
#include "flight/flight_math.h"
#include "flight/stick_input.h"
#include "flight_fixture.h"

namespace uptilt::test {
namespace {

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct BadInput {
  const char* name;
  std::vector<std::pair<const char*, int32_t>> prefs;
  std::vector<std::pair<const char*, float>> axes;  // held from the start
  Vec2 left_stick{0, -1};                           // touch sticks (horizontal, vertical)
  Vec2 right_stick{0, 0};
  int steps = 300;
};
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class FlightStaysFinite : public FlightTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(FlightStaysFinite, ForEveryStepOfTheFlight) {
  const BadInput& c = GetParam();
  spec.quad_position = {0, 20, 0};
  for (const auto& [key, value] : c.prefs) pref(key, value);
  for (const auto& [axis, value] : c.axes) input.set_axis(axis, value);
  load();
  hold_sticks(c.left_stick, c.right_stick);
  for (int k = 0; k < c.steps; ++k) {
    step();
    ASSERT_TRUE(finite(object("qav250").position())) << "step " << k;
    ASSERT_TRUE(finite(body().velocity())) << "step " << k;
    ASSERT_TRUE(finite(body().angular_velocity())) << "step " << k;
    ASSERT_TRUE(std::isfinite(field<float>("throttle"))) << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlightStaysFinite,
    ::testing::Values(
        // A negative drag feeds energy in every step: v ×= 1 + 100 × 0.02.
        BadInput{"drag_minus_100_full_throttle", {{"drag", -10000}}, {}, {0, 1}},
        BadInput{"angular_drag_minus_100",
                 {{"angulardrag", -10000}, {"stabilizer", 1}},
                 {},
                 {0, 1},
                 {1, 1}},
        // 1 − |a| s = 0 at the stick's end.
        BadInput{
            "superexpo_100_acro", {{"superexpo", 100}, {"stabilizer", 1}}, {}, {1, 0.5f}, {1, 1}},
        BadInput{"superexpo_250_acro",
                 {{"superexpo", 250}, {"stabilizer", 1}},
                 {},
                 {0.5f, 0.5f},
                 {-0.7f, 0.3f}},
        // 0 ÷ 0 with the stick at 0.
        BadInput{"rightvert_scale_0", {{"keyboardinput", 0}, {"rightvert_multiplicera", 0}}, {}},
        BadInput{"every_scale_0_acro",
                 {{"keyboardinput", 0},
                  {"stabilizer", 1},
                  {"lefthoriz_multiplicera", 0},
                  {"leftvert_multiplicera", 0},
                  {"righthoriz_multiplicera", 0},
                  {"rightvert_multiplicera", 0}},
                 {}},
        BadInput{"keyboard_axis_3_4e38_levelling",
                 {{"keyboardinput", 2}},
                 {{"RightVertical", 3.4e38f}, {"RightHorizontal", -3.4e38f}}},
        BadInput{"keyboard_axis_nan",
                 {{"keyboardinput", 2}},
                 {{"RightVertical", std::numeric_limits<float>::quiet_NaN()},
                  {"LeftHorizontal", std::numeric_limits<float>::quiet_NaN()}}},
        // The carried-over keyboard throttle mapped 2t − 1 every step.
        BadInput{"keyboard_in_3d_mode", {{"keyboardinput", 2}, {"stabilizer", 2}}, {}},
        BadInput{"unknown_input_method_in_3d_mode", {{"keyboardinput", 7}, {"stabilizer", 2}}, {}},
        BadInput{"rates_int_max", {{"rates", INT_MAX}, {"stabilizer", 1}}, {}, {1, 1}, {1, 1}},
        BadInput{"rates_int_min", {{"rates", INT_MIN}}, {}, {1, 1}, {1, 1}},
        BadInput{"mass_0_full_throttle", {{"mass", 0}}, {}, {0, 1}},
        BadInput{"mass_negative", {{"mass", -50}}, {}, {0, 1}},
        BadInput{"everything_at_int_max",
                 {{"throttlerate", INT_MAX},
                  {"yawrate", INT_MAX},
                  {"cyclicrate", INT_MAX},
                  {"selflevelingmaxangle", INT_MAX},
                  {"gravity", INT_MAX},
                  {"expo_ny", INT_MAX},
                  {"superexpo", INT_MIN}},
                 {},
                 {1, 1},
                 {1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FlightTest, RatesAtTheTopOfTheRangeGiveTheRuleNotAWrap) {
  pref("rates", INT_MAX);
  load();
  step();
  // (rates + 1) × 0.5 without the 32-bit overflow of rates + 1.
  EXPECT_EQ(field<float>("rate"), 1073741824.0f);
  pref("rates", 1);
  step();
  EXPECT_EQ(field<float>("rate"), 1.0f);
}

struct BodySetting {
  const char* key;
  int32_t stored;
  float mass, drag, angular_drag;  // what the body gets
};
void PrintTo(const BodySetting& c, std::ostream* os) {
  *os << c.key << " " << c.stored;
}
class BodySettings : public FlightTest, public ::testing::WithParamInterface<BodySetting> {};

TEST_P(BodySettings, OnlyValuesOutsideTheRulesChange) {
  pref(GetParam().key, GetParam().stored);
  load();
  EXPECT_EQ(body().mass(), GetParam().mass);
  EXPECT_EQ(body().drag(), GetParam().drag);
  EXPECT_EQ(body().angular_drag(), GetParam().angular_drag);
  // The field keeps the stored value, as the inspector shows it.
  if (std::string(GetParam().key) == "mass") {
    EXPECT_EQ(field<float>("mass"), GetParam().stored / 100.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BodySettings,
                         ::testing::Values(BodySetting{"mass", 50, 0.5f, 0.8f, 30},
                                           BodySetting{"mass", 1, 0.01f, 0.8f, 30},
                                           BodySetting{"mass", 0, 0.01f, 0.8f, 30},
                                           BodySetting{"mass", -200, 0.01f, 0.8f, 30},
                                           BodySetting{"drag", 0, 0.5f, 0, 30},
                                           BodySetting{"drag", -10000, 0.5f, 0, 30},
                                           BodySetting{"angulardrag", -1, 0.5f, 0.8f, 0},
                                           BodySetting{"angulardrag", 2310, 0.5f, 0.8f, 23.1f}));

TEST_F(FlightTest, AHundredGatesFromTheConsoleNeitherCrashTheAbortNorThePass) {
  spec.gate_numbers = {1, 2};
  pref("race", 1);
  load();
  set_field<int32_t>("numgates", 100);
  pref("race", 3);
  step();  // the abort reset walks the gate slots
  EXPECT_EQ(pref("race"), 0);
  EXPECT_FALSE(object("Gate 1").active_self());

  // A pass with the shown gate past the last slot: ignored.
  set_field<int32_t>("currentgate", 40);
  pref("race", 1);
  quad().on_trigger_enter(object("Gate 1"));
  set_field<int32_t>("currentgate", -3);
  quad().on_trigger_enter(object("Gate 1"));
  EXPECT_FALSE(object("Gate 1").active_self());
}

TEST(SaneSettings, InRangeValuesPassUnchanged) {
  for (float m : {0.01f, 0.5f, 0.8f, 1e6f}) EXPECT_EQ(flight::sane_mass(m), m);
  for (float d : {0.0f, 0.1f, 0.8f, 30.0f}) EXPECT_EQ(flight::sane_drag(d), d);
  EXPECT_EQ(flight::sane_mass(0), 0.01f);
  EXPECT_EQ(flight::sane_mass(std::numeric_limits<float>::quiet_NaN()), 0.01f);
  EXPECT_EQ(flight::sane_drag(-0.01f), 0.0f);
  EXPECT_EQ(flight::rate_multiplier(0), 0.5f);
  EXPECT_EQ(flight::rate_multiplier(1), 1.0f);
  EXPECT_EQ(flight::rate_multiplier(4), 2.5f);
  EXPECT_EQ(flight::rate_multiplier(-1), 0.0f);
}

TEST(SaneSettings, CountersAndClockSecondsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(flight::count_up(0), 1);
  EXPECT_EQ(flight::count_up(399), 400);
  EXPECT_EQ(flight::count_up(INT_MAX), INT_MAX);
  EXPECT_EQ(flight::whole_seconds(52.9f), 52);
  EXPECT_EQ(flight::whole_seconds(-1.5f), -1);
  EXPECT_EQ(flight::whole_seconds(1e30f), INT_MAX);
  EXPECT_EQ(flight::whole_seconds(-1e30f), INT_MIN);
  EXPECT_EQ(flight::whole_seconds(NAN), 0);
}

TEST_F(FlightTest, CountersSetToTheTopByTheConsoleStayThere) {
  spec.gate_numbers = {1};
  pref("race", 1);
  load();
  set_field<int32_t>("muscounter", INT_MAX);
  set_field<int32_t>("racingcounter", INT_MAX);
  set_field<float>("racingtimer", -3e38f);
  step(2);
  EXPECT_EQ(field<int32_t>("muscounter"), INT_MAX);
  EXPECT_EQ(field<int32_t>("racingcounter"), INT_MAX);
  EXPECT_EQ(field<int32_t>("currenttime"), INT_MAX);
}

TEST(SaneSettings, ExpoTableIsFiniteForEverySuperexpo) {
  std::array<float, flight::kExpoTableLength> table{};
  for (float s : {0.99f, 0.999f, 1.0f, 1.5f, 100.0f, -1e7f, INFINITY, NAN}) {
    flight::fill_expo_table(table, 0.5f, s);
    for (int k = 0; k < flight::kExpoEntries; ++k)
      ASSERT_TRUE(std::isfinite(table[static_cast<size_t>(k)])) << "s " << s << " entry " << k;
    EXPECT_FLOAT_EQ(table[2000], 1.0f) << s;
    EXPECT_FLOAT_EQ(table[0], -1.0f) << s;
  }
  // Every amount below 1 keeps its curve.
  EXPECT_NEAR(flight::expo_curve(0.5f, 0.5f, 0.5f), 0.208333f, 1e-6f);
  EXPECT_NE(flight::expo_curve(0.5f, 0.5f, 0.995f), flight::expo_curve(0.5f, 0.5f, 0.99f));
}

TEST(SaneSettings, AScaleOfZeroOrBelowCountsAsTheLeastScale) {
  EXPECT_EQ(flight::scaled_axis(0.0f, 0), 0.0f);
  EXPECT_EQ(flight::scaled_axis(0.5f, 0), 50.0f);
  EXPECT_EQ(flight::scaled_axis(0.5f, -100), 50.0f);
  EXPECT_EQ(flight::scaled_axis(0.5f, 1), 50.0f);
  EXPECT_EQ(flight::scaled_axis(0.5f, 50), 1.0f);
  EXPECT_EQ(flight::clamp_unit(NAN), 0.0f);
}

// Input method 0 without a controller: the failsafe.
class ControllerFailsafe : public FlightTest {
 protected:
  ControllerFailsafe() {
    pref("keyboardinput", 0);
    spec.quad_position = {0, 50, 0};
  }
  void fly_with_stick_high() {
    input.set_axis("joyaxis02", 1.0f);  // rest at the bottom
    load();
    step(22);
    input.set_axis("joyaxis02", -0.6f);  // up: moved, thrust
    input.set_axis("joyaxis01", 0.5f);
    input.set_axis("joyaxis05", 0.5f);
    input.set_axis("joyaxis04", 0.5f);
    step();
    ASSERT_GT(field<float>("throttle"), 0.5f);
  }
};

TEST_F(ControllerFailsafe, UnpluggedGivesZeroCommandsAndTheQuadFalls) {
  fly_with_stick_high();
  input.set_joystick_connected(false);
  const float height = object("qav250").position().y;
  step(30);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_EQ(field<float>("yaw"), 0.0f);
  EXPECT_EQ(field<float>("pitch"), 0.0f);
  EXPECT_EQ(field<float>("aileron"), 0.0f);
  EXPECT_LT(object("qav250").position().y, height - 1);
}

TEST_F(ControllerFailsafe, UnpluggedIn3dModeGivesNoReverseThrust) {
  pref("stabilizer", 2);
  fly_with_stick_high();
  input.set_joystick_connected(false);
  step(5);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
}

TEST_F(ControllerFailsafe, PluggedBackInTheStickMustMoveFromWhereItRests) {
  fly_with_stick_high();
  input.set_joystick_connected(false);
  step(10);
  input.set_joystick_connected(true);  // the stick is still high
  step(40);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_FALSE(field<bool>("throttlemoved"));
  input.set_axis("joyaxis02", -0.4f);
  step();
  EXPECT_TRUE(field<bool>("throttlemoved"));
  EXPECT_FLOAT_EQ(field<float>("throttle"), 0.7f);
}

TEST_F(FlightTest, TheKeyboardThrottleIn3dModeStaysAKeyboardThrottle) {
  pref("keyboardinput", 2);
  pref("stabilizer", 2);
  load();
  input.set_key(Key::w, true);
  step(10);
  EXPECT_NEAR(field<float>("throttle"), 0.2f, 1e-5f);
  EXPECT_EQ(field<float>("armed3d"), 1.0f);
}

}  // namespace
}  // namespace uptilt::test
