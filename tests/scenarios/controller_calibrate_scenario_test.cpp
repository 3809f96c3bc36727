// The trim and scale screen (scene 3) with a virtual controller: the readings through the flight
// pipeline, the circles and the quad model, the sliders, the invert buttons, "reset" and "OK";
// then the whole road: assign a shuffled, inverted controller, calibrate it, fly the meadow.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "controller_console.h"

namespace uptilt::test {
namespace {

constexpr double kTol = 1e-5;
const char* const kSticks[] = {"lefthoriz", "leftvert", "righthoriz", "rightvert"};

double num(const Json& j) {
  return j.get<double>();
}

struct Calibration : SetupScreen {
  Calibration() : SetupScreen(3) {}
  double value(const std::string& f) { return num(field(f, "joystick_trim")); }
  Json local(const std::string& object) { return send("get " + object)["local_position"]; }
  double slider(const std::string& name) {
    return num(send("get " + name)["components"]["Slider"]["value"]);
  }
  void move_slider(const std::string& name, double v) {
    ASSERT_EQ(send("slider " + name + " " + std::to_string(v))["ok"], true) << name;
  }
};

// A store written before the screen opens.
void store(SetupScreen& s, const std::string& key, int v) {
  ASSERT_EQ(s.send("pref set " + key + " " + std::to_string(v))["ok"], true);
}

TEST(CalibrationScreen, AnEmptyStoreReadsTheDefaultAxesInvertedAtFullScale) {
  Calibration c;
  EXPECT_EQ(c.field("lefthoriz", "joystick_trim"), "joyaxis01");
  EXPECT_EQ(c.field("leftvert", "joystick_trim"), "joyaxis02");
  EXPECT_EQ(c.field("righthoriz", "joystick_trim"), "joyaxis04");
  EXPECT_EQ(c.field("rightvert", "joystick_trim"), "joyaxis05");
  for (const char* s : kSticks) {
    EXPECT_EQ(c.field(std::string(s) + "_inverse", "joystick_trim"), 1) << s;
    EXPECT_EQ(c.field(std::string(s) + "_mul", "joystick_trim"), 100) << s;
    EXPECT_EQ(c.field(std::string(s) + "_trim", "joystick_trim"), 0) << s;
  }
  c.hold(2, 1);
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), -1, kTol);
  EXPECT_NEAR(num(c.local("leftcircle")[1]), -185, 1e-3);
  EXPECT_NEAR(num(c.send("get qav250")["position"][1]), 333.3, 1e-3);
}

// ---- Readings ------------------------------------------------------------------------------

struct ReadingCase {
  int stick;  // index into kSticks
  int invert, scale, trim;
  double raw, expected;
};
void PrintTo(const ReadingCase& c, std::ostream* os) {
  *os << kSticks[c.stick] << " invert " << c.invert << " scale " << c.scale << " trim " << c.trim
      << " raw " << c.raw;
}

class CalibrationReadings : public testing::TestWithParam<ReadingCase> {};

TEST_P(CalibrationReadings, FollowTheFlightPipelineUnclampedOnCirclesAndQuad) {
  const ReadingCase& r = GetParam();
  const std::string s = kSticks[r.stick];
  SetupScreen pre(3);
  store(pre, s, 9);  // an axis other than the default
  store(pre, s + "_invertera", r.invert);
  store(pre, s + "_multiplicera", r.scale);
  store(pre, s + "_trim", r.trim);
  ASSERT_EQ(pre.send("load 3")["ok"], true);
  pre.hold(9, r.raw);
  pre.frames(1);
  static const char* const kValue[] = {"yaw", "throttle", "aileron", "pitch"};
  const double v = num(pre.field(kValue[r.stick], "joystick_trim"));
  EXPECT_NEAR(v, r.expected, kTol);
  const Json left = pre.send("get leftcircle")["local_position"];
  const Json right = pre.send("get rightcircle")["local_position"];
  const Json quad = pre.send("get qav250");
  switch (r.stick) {
    case 0:
      EXPECT_NEAR(num(left[0]), 225 * v - 340, 1e-3);
      EXPECT_NEAR(num(quad["euler"][1]), std::fmod(90 * v + 360, 360), 1e-2);
      break;
    case 1:
      EXPECT_NEAR(num(left[1]), 225 * v + 40, 1e-3);
      EXPECT_NEAR(num(quad["position"][1]), 334.3 + v, 1e-3);
      break;
    case 2:
      EXPECT_NEAR(num(right[0]), 340 - 225 * v, 1e-3);
      EXPECT_NEAR(num(quad["euler"][2]), std::fmod(90 * v + 360, 360), 1e-2);
      break;
    default:
      EXPECT_NEAR(num(right[1]), 225 * v + 40, 1e-3);
      if (std::fabs(v) < 1) {
        EXPECT_NEAR(num(quad["euler"][0]), std::fmod(90 * v + 360, 360), 1e-2);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationReadings,
    testing::Values(ReadingCase{1, 0, 200, 0, 1, 0.5},    // scale 200 halves
                    ReadingCase{1, 0, 100, 25, 0, 0.25},  // trim 25 adds 0.25
                    ReadingCase{1, 1, 100, 0, 1, -1},     // invert 1 negates
                    ReadingCase{1, 5, 100, 0, 0.5, 0.5},  // any other flag leaves it
                    ReadingCase{0, 1, 100, 0, 0.5, 0.5},  // yaw's raw value negated first
                    ReadingCase{0, 0, 100, 10, 0.5, -0.4}, ReadingCase{2, 0, 100, 0, 0.4, 0.4},
                    ReadingCase{3, 1, 50, -10, 0.6, -1.3},  // beyond −1: not clamped
                    ReadingCase{3, 0, 80, 0, 0.4, 0.5}));

TEST(CalibrationScreen, SlidersChangeScaleAndTrimFromTheNextFrame) {
  Calibration c;
  store(c, "leftvert_invertera", 0);
  ASSERT_EQ(c.send("load 3")["ok"], true);
  c.hold(2, 1);
  c.frames(1);
  ASSERT_NEAR(c.value("throttle"), 1, kTol);
  c.move_slider("leftverticalscale", 200.7);  // whole numbers
  c.frames(1);
  EXPECT_EQ(c.field("leftvert_mul", "joystick_trim"), 201);
  EXPECT_NEAR(c.value("throttle"), 1, kTol) << "read after this frame's reading";
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), 1 / 2.01, kTol);
  c.move_slider("leftverticaltrim", 25);
  c.frames(2);
  EXPECT_NEAR(c.value("throttle"), 1 / 2.01 + 0.25, kTol);
  EXPECT_EQ(c.send("text leftverticaltrim")["text"], "Throttle trim: 25");
  c.move_slider("lefthorizontalscale", 0);
  c.frames(1);
  EXPECT_GE(num(c.field("lefthoriz_mul", "joystick_trim")), 20) << "a scale never reaches 0";
}

TEST(CalibrationScreen, AStoredScaleOfZeroNeverReachesTheDivision) {
  SetupScreen s(3);
  store(s, "rightvert_multiplicera", 0);
  ASSERT_EQ(s.send("load 3")["ok"], true);
  s.hold(5, 0.5);
  s.frames(1);
  const double pitch = num(s.field("pitch", "joystick_trim"));
  EXPECT_TRUE(std::isfinite(pitch));
  EXPECT_TRUE(std::isfinite(num(s.send("get qav250")["euler"][0])));
}

class CalibrationInvert : public testing::TestWithParam<int> {};

TEST_P(CalibrationInvert, FlipsTheFlagAndTheTrimAndTwiceRestoresBoth) {
  const std::string s = kSticks[GetParam()];
  static const char* const kTrimSlider[] = {"lefthorizontaltrim", "leftverticaltrim",
                                            "righthorizontaltrim", "rightverticaltrim"};
  Calibration c;
  store(c, s + "_trim", 30);
  store(c, s + "_invertera", 0);
  ASSERT_EQ(c.send("load 3")["ok"], true);
  c.press(s + "_inverse");
  EXPECT_EQ(c.field(s + "_inverse", "joystick_trim"), 1);
  EXPECT_EQ(c.field(s + "_trim", "joystick_trim"), -30);
  EXPECT_EQ(c.slider(kTrimSlider[GetParam()]), -30);
  c.frames(1);
  EXPECT_EQ(c.field(s + "_trim", "joystick_trim"), -30) << "the slider holds the new trim";
  c.press(s + "_inverse");
  c.frames(1);
  EXPECT_EQ(c.field(s + "_inverse", "joystick_trim"), 0);
  EXPECT_EQ(c.field(s + "_trim", "joystick_trim"), 30);
}

INSTANTIATE_TEST_SUITE_P(Sticks, CalibrationInvert, testing::Values(0, 1, 2, 3));

TEST(CalibrationScreen, AFlagOutsideZeroAndOneFlipsToOneMinusIt) {
  Calibration c;
  store(c, "leftvert_invertera", 5);
  ASSERT_EQ(c.send("load 3")["ok"], true);
  c.press("leftvert_inverse");
  EXPECT_EQ(c.field("leftvert_inverse", "joystick_trim"), -4);
  c.hold(2, 0.5);
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), 0.5, kTol) << "−4 is not inverted";
}

TEST(CalibrationScreen, ResetReloadsScalesAndTrimsButKeepsFlippedFlags) {
  Calibration c;
  store(c, "righthoriz_trim", 12);
  store(c, "righthoriz_multiplicera", 150);
  ASSERT_EQ(c.send("load 3")["ok"], true);
  c.press("righthoriz_inverse");
  c.move_slider("righthorizontalscale", 90);
  c.frames(1);
  c.press("reset");
  EXPECT_EQ(c.field("righthoriz_trim", "joystick_trim"), 12);
  EXPECT_EQ(c.field("righthoriz_mul", "joystick_trim"), 150);
  EXPECT_EQ(c.slider("righthorizontalscale"), 150);
  EXPECT_EQ(c.slider("righthorizontaltrim"), 12);
  EXPECT_EQ(c.field("righthoriz_inverse", "joystick_trim"), 0) << "flipped from the stored 1";
}

TEST(CalibrationScreen, OkStoresEverythingFlushesAndOpensTheMenu) {
  const std::string path = "/tmp/uptilt_calibrate_" + std::to_string(getpid());
  std::filesystem::remove(path);
  {
    SetupScreen c(3, {"--prefs", path});
    c.press("leftvert_inverse");  // 1 → 0, trim 0 stays 0
    ASSERT_EQ(c.send("slider rightverticalscale 140")["ok"], true);
    ASSERT_EQ(c.send("slider lefthorizontaltrim -35")["ok"], true);
    c.frames(1);
    c.press("OK");
    c.frames(1);
    EXPECT_EQ(c.scene_index(), 0);
    ASSERT_TRUE(std::filesystem::exists(path)) << "written at once";
    // Read by another run while this one is still open: the flush, not the end of the program.
    SetupScreen other(0, {"--prefs", path});
    EXPECT_EQ(other.pref("leftvert_invertera"), 0);
    EXPECT_EQ(other.pref("lefthoriz_invertera"), 1);
    EXPECT_EQ(other.pref("rightvert_multiplicera"), 140);
    EXPECT_EQ(other.pref("leftvert_multiplicera"), 100);
    EXPECT_EQ(other.pref("lefthoriz_trim"), -35);
    EXPECT_EQ(other.pref("righthoriz_trim"), 0);
    EXPECT_EQ(other.pref("lefthoriz"), nullptr) << "axis numbers are not written here";
    Json prefs = other.send("pref dump")["prefs"];
    for (const char* menu_key : {"quality", "race", "soundvolume"}) prefs.erase(menu_key);
    EXPECT_EQ(prefs.size(), 12u) << "besides what the menu's set-up stores";
  }
  std::filesystem::remove(path);
}

TEST(CalibrationScreen, AControllerPulledOutReadsTrimOnlyAndOkStillStoresTheSliders) {
  Calibration c;
  store(c, "leftvert_trim", 20);
  ASSERT_EQ(c.send("load 3")["ok"], true);
  c.hold(2, -0.8);
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), 0.8 + 0.2, kTol);
  c.plug(false);
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), 0.2, kTol) << "every axis reads 0 while out";
  c.plug(true);
  c.frames(1);
  EXPECT_NEAR(c.value("throttle"), 1.0, kTol);
  c.plug(false);
  c.press("OK");
  EXPECT_EQ(c.pref("leftvert_trim"), 20);
  EXPECT_EQ(c.pref("leftvert_multiplicera"), 100);
}

// ---- End to end ------------------------------------------------------------------------------

// A transmitter whose sticks sit on shuffled axes, three of them reversed: yaw on axis 7 and
// roll on axis 12 read −1 at the right, the throttle on axis 3 reads −1 at the top and rests at
// the bottom, pitch on axis 1 reads +1 forward. Axis 5 rests off centre and is never touched.
struct Transmitter {
  static constexpr int yaw = 7, throttle = 3, roll = 12, pitch = 1, noise = 5;
  static constexpr double bottom = 1, top = -1;
};

TEST(ControllerEndToEnd, AssignCalibrateAndFlyTheMeadow) {
  using T = Transmitter;
  const std::string path = "/tmp/uptilt_e2e_" + std::to_string(getpid());
  std::filesystem::remove(path);
  SetupScreen g(1, {"--prefs", path});
  g.hold(T::throttle, T::bottom);
  g.hold(T::noise, 0.25);
  g.begin();
  // As the pictures ask: yaw left, throttle up, roll left, pitch up, each followed by "ok".
  g.move(T::yaw, 0, 1);
  g.press("Button_ok");
  g.move(T::yaw, 1, 0);
  g.move(T::throttle, T::bottom, T::top, 6);
  g.press("Button_ok");
  g.move(T::throttle, T::top, T::bottom, 6);
  g.move(T::roll, 0, 1);
  g.press("Button_ok");
  g.move(T::roll, 1, 0);
  g.move(T::pitch, 0, 1);
  g.press("Button_ok");
  g.move(T::pitch, 1, 0);
  EXPECT_EQ(g.pref("lefthoriz"), T::yaw);
  EXPECT_EQ(g.pref("leftvert"), T::throttle);
  EXPECT_EQ(g.pref("righthoriz"), T::roll);
  EXPECT_EQ(g.pref("rightvert"), T::pitch);
  g.frames(60);
  ASSERT_EQ(g.scene_index(), 3);

  // Calibration: centred sticks sit in the middle; the throttle at the bottom reads 0, the
  // middle of its travel, so the pilot sets its scale and trim until the bottom reads −1.
  auto value = [&](const char* f) { return num(g.field(f, "joystick_trim")); };
  g.frames(1);
  EXPECT_NEAR(value("yaw"), 0, kTol);
  EXPECT_NEAR(value("aileron"), 0, kTol);
  EXPECT_NEAR(value("pitch"), 0, kTol);
  EXPECT_NEAR(value("throttle"), 0, kTol);
  g.hold(T::roll, -1);  // full right
  g.frames(1);
  EXPECT_NEAR(value("aileron"), -1, kTol) << "−1 rolls right";
  EXPECT_NEAR(num(g.send("get rightcircle")["local_position"][0]), 565, 1e-3)
      << "the circle goes right with the stick";
  g.hold(T::roll, 0);
  ASSERT_EQ(g.send("slider leftverticalscale 100")["ok"], true);
  ASSERT_EQ(g.send("slider leftverticaltrim 0")["ok"], true);
  g.frames(2);
  EXPECT_NEAR(value("throttle"), -1, kTol);
  EXPECT_NEAR(num(g.send("get leftcircle")["local_position"][1]), -185, 1e-3);
  g.press("OK");
  g.frames(1);
  ASSERT_EQ(g.scene_index(), 0);

  // Fly with the controller.
  ASSERT_EQ(g.send("pref set keyboardinput 0")["ok"], true);
  ASSERT_EQ(g.send("load 8")["ok"], true);
  auto flight = [&](const char* f) {
    return num(g.send(std::string("field qav250 addforce ") + f)["value"]);
  };
  ASSERT_EQ(g.send("steps 30")["ok"], true);  // arming at the bottom
  EXPECT_EQ(flight("throttle"), 0);
  g.hold(T::throttle, 0);  // half way up
  ASSERT_EQ(g.send("steps 3")["ok"], true);
  EXPECT_NEAR(flight("throttle"), 0.5, kTol);
  g.hold(T::throttle, T::bottom);
  ASSERT_EQ(g.send("steps 3")["ok"], true);
  EXPECT_EQ(flight("throttle"), 0) << "the transmitter's bottom is no thrust";

  const Json start = g.send("get qav250");
  g.hold(T::throttle, -0.6);  // climb
  g.hold(T::roll, -1);        // full right
  ASSERT_EQ(g.send("steps 60")["ok"], true);
  EXPECT_NEAR(flight("aileron"), -1, kTol);
  const Json later = g.send("get qav250");
  EXPECT_GT(num(later["position"][0]), num(start["position"][0]) + 1) << "drifts to its right";
  EXPECT_GT(num(later["position"][1]), num(start["position"][1])) << "and climbs";
  g.hold(T::roll, 0);
  g.hold(T::pitch, 1);  // forward
  g.hold(T::yaw, -1);   // right
  ASSERT_EQ(g.send("steps 2")["ok"], true);
  EXPECT_NEAR(flight("pitch"), 1, kTol) << "+1 tips the nose down";
  EXPECT_NEAR(flight("yaw"), 1, kTol) << "+1 turns the nose right";
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace uptilt::test
