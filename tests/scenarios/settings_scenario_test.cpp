// The settings screen (scene 2) as a player meets it: the scene, sliders, labels, readouts,
// "back" and the expo graph.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "settings_console.h"

namespace uptilt::test {
namespace {

// ---- The scene ------------------------------------------------------------------------------

TEST(SettingsScene, HoldsEveryNamedObjectWithItsParts) {
  Settings s;
  const struct {
    const char* name;
    const char* component;
  } objects[] = {
      {"qav250_yaw", "Rigidbody"},
      {"qav250_cyclic", "Rigidbody"},
      {"fpvkamera", nullptr},
      {"expograf_grund", "Image"},
      {"expograf", "Image"},
      {"slider_ipd", "Slider"},
      {"button_motionblur/Text", "Text"},
      {"button_autozoom/Text", "Text"},
      {"button_groundsound/Text", "Text"},
      {"button_sbs/Text", "Text"},
      {"button_gyro/Text", "Text"},
      {"button_stereo/Text", "Text"},
      {"button_sbs_stretched/Text", "Text"},
      {"button_stereo", "CanvasGroup"},
      {"slider_ipd", "CanvasGroup"},
      {"button_sbs_stretched", "CanvasGroup"},
      {"back", "Button"},
      {"resettodefault", "Button"},
      {"preset_snappy", "Button"},
      {"preset_snappy2", "Button"},
      {"preset_snappy3", "Button"},
      {"user_a_load", "Button"},
      {"user_a_save", "Button"},
      {"user_b_load", "Button"},
      {"user_b_save", "Button"},
  };
  for (const auto& o : objects) {
    const Json got = s.send(std::string("get ") + o.name);
    ASSERT_EQ(got["ok"], true) << o.name;
    if (o.component) {
      EXPECT_TRUE(got["components"].contains(o.component)) << o.name;
    }
  }
  for (const char* slider : kFlightSliders) {
    EXPECT_TRUE(s.send(std::string("get ") + slider)["components"].contains("Slider")) << slider;
    EXPECT_EQ(s.send(std::string("get ") + slider + "/Slidertext")["ok"], true) << slider;
  }
  EXPECT_EQ(s.send("log")["lines"], Json::array()) << "nothing missing";
  const Json yaw = s.send("get qav250_yaw")["components"]["Rigidbody"];
  EXPECT_EQ(yaw["max_angular_velocity"], 55);
  EXPECT_EQ(yaw["continuous"], true);
  EXPECT_EQ(s.send("scene")["fixed_delta"], 0.02);
}

TEST(SettingsScene, TheCameraPictureTiltsWithTheAngleSlider) {
  Settings s;
  s.send("steps 1");
  EXPECT_NEAR(s.send("get fpvkamera")["euler"][2].get<double>(), 30, 1e-3) << "33000: 30 up";
  s.move("Slidercameraangle", 33600);
  s.send("steps 1");
  EXPECT_NEAR(s.send("get fpvkamera")["euler"][2].get<double>(), 24, 1e-3);
  EXPECT_EQ(s.text("Slidercameraangle"), "Angle  24");
}

// ---- Sliders and labels ---------------------------------------------------------------------

struct Label {
  const char* slider;
  const char* text;
};

TEST(SettingsLabels, AnEmptyStoreShowsTheScreensOwnDefaults) {
  Settings s;
  s.send("steps 1");
  const Label labels[] = {
      {"Sliderthrottle", "Throttle  50"},
      {"Slideryaw", "Yaw  0 deg/s"},
      {"Slidercyclic", "Pitch/Roll  0 deg/s"},
      {"Sliderselflevelingmaxangle", "Self-Leveling Max Angle  45"},
      {"Slidercameraangle", "Angle  30"},
      {"SlidercameraFOV", "FOV  70"},
      {"Slidermass", "Mass  0.50"},
      {"Sliderdrag", "Drag  0.8"},
      {"Sliderangulardrag", "Angular Drag  23.1"},
      {"Slidergravity", "Gravity  40"},
      {"Sliderexpo", "Expo  0.50"},
      {"Slidersuperexpo", "Superexpo  0.50"},
  };
  for (const Label& l : labels) EXPECT_EQ(s.text(l.slider), l.text) << l.slider;
  EXPECT_EQ(s.value("Sliderangulardrag"), 2310) << "its own default, not the flight's 3000";
  EXPECT_EQ(s.value("slider_ipd"), 100);
}

TEST(SettingsLabels, LargeRatesShowWithDigitGrouping) {
  Settings s;
  s.move("Slideryaw", 6000);
  s.move("Sliderangulardrag", 1000);
  s.send("steps 60");
  EXPECT_EQ(s.text("Slideryaw"), "Yaw  3,152 deg/s") << "held at the maximum 55 rad/s";
}

TEST(SettingsReadouts, StartAtZeroSettleAndFollowASliderChange) {
  Settings s;
  s.send("steps 1");
  EXPECT_EQ(s.rate("Slideryaw"), 0);
  EXPECT_EQ(s.rate("Slidercyclic"), 0);
  s.send("steps 5");
  const double early_yaw = s.rate("Slideryaw");
  s.send("steps 60");
  const double yaw = s.rate("Slideryaw"), roll = s.rate("Slidercyclic");
  EXPECT_GT(yaw, early_yaw);
  s.send("steps 20");
  EXPECT_EQ(s.rate("Slideryaw"), yaw) << "steady";
  EXPECT_EQ(s.rate("Slidercyclic"), roll) << "steady";

  s.move("Sliderangulardrag", 3330);  // more drag: both slow down to a new steady value
  s.send("steps 2");
  const double on_the_way = s.rate("Slideryaw");
  EXPECT_LT(on_the_way, yaw);
  s.send("steps 60");
  const double slower = s.rate("Slideryaw");
  EXPECT_LT(slower, on_the_way);
  EXPECT_LT(s.rate("Slidercyclic"), roll);
  s.send("steps 20");
  EXPECT_EQ(s.rate("Slideryaw"), slower);

  s.move("Slideryaw", 2710);  // twice the torque: twice the rate
  s.send("steps 80");
  EXPECT_NEAR(s.rate("Slideryaw"), 2 * slower, 2);
}

TEST(SettingsBack, StoresEverySliderTruncatedThenShowsTheMainMenu) {
  Settings s;
  s.move("Sliderdrag", 80.6);
  s.move("Slidermass", 61.99);
  s.move("slider_ipd", 77.5);
  s.send("steps 3");
  s.click("back");
  s.send("frames 1");
  EXPECT_EQ(s.scene(), 0);
  const struct {
    const char* key;
    int value;
  } stored[] = {
      {"throttlerate", 5000}, {"yawrate", 1355},
      {"cyclicrate", 1679},   {"selflevelingmaxangle", 45},
      {"cameraangle", 33000}, {"cameraFOV", 7000},
      {"mass", 61},           {"drag", 80},
      {"angulardrag", 2310},  {"gravity", 4000},
      {"expo_ny", 50},        {"superexpo", 50},
      {"sbs_ipd", 77},
  };
  for (const auto& k : stored) EXPECT_EQ(s.pref(k.key), k.value) << k.key;
}

struct OutOfRange {
  const char* key;
  int stored;
  const char* slider;
  int end;  // the slider shows this end and "back" stores it
};

class SettingsRange : public testing::TestWithParam<OutOfRange> {};

TEST_P(SettingsRange, AStoredValueBeyondTheRangeShowsAndStoresTheNearestEnd) {
  const OutOfRange& c = GetParam();
  Settings s;
  s.set(c.key, c.stored);
  s.send("load 2");
  EXPECT_EQ(s.value(c.slider), c.end);
  s.click("back");
  s.send("frames 1");
  EXPECT_EQ(s.pref(c.key), c.end);
}

INSTANTIATE_TEST_SUITE_P(Ends, SettingsRange,
                         testing::Values(OutOfRange{"yawrate", 99999, "Slideryaw", 6000},
                                         OutOfRange{"mass", 1, "Slidermass", 30},
                                         OutOfRange{"cameraangle", 20000, "Slidercameraangle",
                                                    30000},
                                         OutOfRange{"expo_ny", -5, "Sliderexpo", 0},
                                         OutOfRange{"superexpo", 100, "Slidersuperexpo", 95},
                                         OutOfRange{"sbs_ipd", 500, "slider_ipd", 100}));

TEST(SettingsRange, EveryDefaultAndPresetValueFitsItsSlider) {
  Settings s;
  const struct {
    const char* slider;
    double low, high;
  } needs[] = {
      {"Sliderthrottle", 5000, 8000},
      {"Slideryaw", 1355, 5220},
      {"Slidercyclic", 1679, 6475},
      {"Sliderselflevelingmaxangle", 35, 75},
      {"Slidercameraangle", 33000, 33600},
      {"SlidercameraFOV", 6000, 7000},
      {"Slidermass", 50, 80},
      {"Sliderdrag", 50, 80},
      {"Sliderangulardrag", 2310, 3330},
      {"Slidergravity", 3000, 4000},
      {"Sliderexpo", 0, 100},
      {"Slidersuperexpo", 0, 60},
      {"slider_ipd", 100, 100},
  };
  for (const auto& n : needs) {
    const Json range = s.send("get " + std::string(n.slider))["components"]["Slider"];
    EXPECT_LE(range["min"].get<double>(), n.low) << n.slider;
    EXPECT_GE(range["max"].get<double>(), n.high) << n.slider;
  }
  const Json superexpo = s.send("get Slidersuperexpo")["components"]["Slider"];
  EXPECT_LT(superexpo["max"].get<double>(), 100) << "the curve needs super-expo below 1";
  EXPECT_GE(superexpo["min"].get<double>(), 0);
}

// ---- Expo graph -----------------------------------------------------------------------------

struct GraphRow {
  int expo, superexpo;
  int row;  // of the sample at half deflection, column 128
};

class SettingsGraph : public testing::TestWithParam<GraphRow> {};

TEST_P(SettingsGraph, TheHalfDeflectionSampleSitsOnItsRow) {
  const GraphRow& c = GetParam();
  Settings s;
  s.move("Sliderexpo", c.expo);
  s.move("Slidersuperexpo", c.superexpo);
  s.send("steps 1");
  EXPECT_TRUE(s.curve_at(128, c.row));
  EXPECT_TRUE(s.curve_at(128, c.row + 1)) << "two pixels thick";
  EXPECT_FALSE(s.curve_at(128, c.row + 3));
  EXPECT_FALSE(s.curve_at(128, c.row - 2));
}

INSTANTIATE_TEST_SUITE_P(Samples, SettingsGraph,
                         testing::Values(GraphRow{50, 50, 53}, GraphRow{0, 0, 127},
                                         GraphRow{50, 60, 45}));

TEST(SettingsGraph, WithoutExpoTheCurveIsTheDiagonal) {
  Settings s;
  s.move("Sliderexpo", 0);
  s.move("Slidersuperexpo", 0);
  s.send("steps 1");
  for (int i : {0, 64, 200, 384, 509}) {
    const int x = i / 2, y = 255 * i / 512;
    EXPECT_TRUE(s.curve_at(x, y)) << "sample " << i;
  }
  EXPECT_TRUE(s.curve_at(255, 254)) << "the top right corner";
}

TEST(SettingsGraph, RedrawnOnlyWhenExpoOrSuperexpoChange) {
  Settings s;
  EXPECT_EQ(s.drawings(), 1) << "set-up draws once";
  s.send("steps 10");
  EXPECT_EQ(s.drawings(), 1);
  s.move("Sliderthrottle", 7000);
  s.move("Slideryaw", 3000);
  s.send("steps 5");
  EXPECT_EQ(s.drawings(), 1) << "other sliders never redraw";
  s.move("Slidersuperexpo", 60);
  s.send("steps 5");
  EXPECT_EQ(s.drawings(), 2) << "superexpo alone redraws, once";
  EXPECT_TRUE(s.curve_at(128, 45));
  EXPECT_FALSE(s.curve_at(128, 53)) << "the earlier curve is gone";
  s.move("Sliderexpo", 20);
  s.send("steps 5");
  EXPECT_EQ(s.drawings(), 3);
}

}  // namespace
}  // namespace uptilt::test
