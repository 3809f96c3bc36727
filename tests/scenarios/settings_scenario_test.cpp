// The settings screen (scene 2) as a player meets it, through the console on the real scene.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {
namespace {

constexpr double kDegreesPerRadian = 57.3;  // the screen's readout factor

// One game on the settings screen.
struct Settings {
  explicit Settings(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--scene", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<GameProcess>(args);
  }
  Json send(const std::string& line) { return game->send(line); }
  std::string text(const std::string& object) { return send("text " + object)["text"]; }
  double value(const std::string& slider) {
    return send("get " + slider)["components"]["Slider"]["value"].get<double>();
  }
  void move(const std::string& slider, double v) {
    ASSERT_EQ(send("slider " + slider + " " + std::to_string(v))["ok"], true) << slider;
  }
  void click(const std::string& button) { ASSERT_EQ(send("click " + button)["ok"], true); }
  Json pref(const std::string& key) { return send("pref get " + key)["value"]; }
  void set(const std::string& key, int v) { send("pref set " + key + " " + std::to_string(v)); }
  double alpha(const std::string& object) {
    return send("get " + object)["components"]["CanvasGroup"]["alpha"].get<double>();
  }
  int drawings() { return send("field Canvas settingsscript expo_drawings")["value"]; }
  int scene() { return send("scene")["index"]; }
  // The number in a rate label: "Yaw  1,087 deg/s" gives 1087.
  double rate(const std::string& slider) {
    std::string digits;
    for (char c : text(slider))
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') digits += c;
    return std::stod(digits);
  }
  // Curve colour at (x, y) of the graph on screen.
  bool curve_at(int x, int y) {
    const Json p = send("pixel expograf " + std::to_string(x) + " " + std::to_string(y))["rgba"];
    return std::abs(p[0].get<double>() - 0.3) < 0.01 && std::abs(p[1].get<double>() - 0.4) < 0.01 &&
           std::abs(p[2].get<double>() - 0.5) < 0.01;
  }

  std::unique_ptr<GameProcess> game;
};

constexpr const char* kFlightKeys[] = {
    "throttlerate", "yawrate",   "cyclicrate", "selflevelingmaxangle",
    "cameraangle",  "cameraFOV", "mass",       "drag",
    "angulardrag",  "gravity",   "expo_ny",    "superexpo"};
constexpr const char* kFlightSliders[] = {
    "Sliderthrottle",    "Slideryaw",       "Slidercyclic", "Sliderselflevelingmaxangle",
    "Slidercameraangle", "SlidercameraFOV", "Slidermass",   "Sliderdrag",
    "Sliderangulardrag", "Slidergravity",   "Sliderexpo",   "Slidersuperexpo"};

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

// ---- Toggles --------------------------------------------------------------------------------

struct Toggle {
  const char* id;
  const char* button;
  const char* fresh;  // label on a never-written store
  const char* other;  // label after one click
  int fresh_value;    // what a never-written key reads as
};

constexpr Toggle kToggles[] = {
    {"motionblur", "button_motionblur", "Motion blur is off", "Motion blur is on", 0},
    {"autozoom", "button_autozoom", "LOS autozoom is on", "LOS autozoom is off", 1},
    {"groundsound", "button_groundsound", "FPV cockpit sound is on", "FPV ground sound is on", 0},
    {"sbs", "button_sbs", "Side-by-side view is off", "Side-by-side view is on", 0},
    {"gyro", "button_gyro", "LOS headtracking off", "LOS gyro headtracking on", 0},
};

std::string toggle_name(const testing::TestParamInfo<Toggle>& p) {
  return p.param.id;
}

class SettingsToggle : public testing::TestWithParam<Toggle> {};

TEST_P(SettingsToggle, FreshLabelThenEachClickFlipsTheKey) {
  const Toggle& t = GetParam();
  Settings s;
  EXPECT_EQ(s.text(t.button), t.fresh);
  s.click(t.button);
  EXPECT_EQ(s.text(t.button), t.other);
  const int after_one = s.pref(t.id);
  EXPECT_EQ(after_one, 1 - t.fresh_value);
  s.click(t.button);
  EXPECT_EQ(s.text(t.button), t.fresh);
  EXPECT_EQ(s.pref(t.id), 1 - after_one);
}

TEST_P(SettingsToggle, AnOddValueReadsAsOffAndBecomesOn) {
  const Toggle& t = GetParam();
  Settings s;
  s.set(t.id, 2);
  s.send("load 2");
  EXPECT_EQ(s.text(t.button), t.fresh_value == 1 ? t.other : t.fresh) << "2 is off";
  s.click(t.button);
  EXPECT_EQ(s.pref(t.id), 1);
}

INSTANTIATE_TEST_SUITE_P(Options, SettingsToggle, testing::ValuesIn(kToggles), toggle_name);

TEST(SettingsStereo, HiddenAndInertWhileSideBySideIsOff) {
  Settings s;
  EXPECT_EQ(s.text("button_stereo"), "Stereoscopic SBS FPV on");
  for (const char* o : {"button_stereo", "slider_ipd", "button_sbs_stretched"})
    EXPECT_EQ(s.alpha(o), 0) << o;
  s.click("button_stereo");
  EXPECT_EQ(s.pref("stereo"), nullptr) << "nothing written";
  EXPECT_EQ(s.text("button_stereo"), "Stereoscopic SBS FPV on");
  s.click("button_sbs_stretched");
  EXPECT_EQ(s.pref("sbs_stretched"), 0);

  s.click("button_sbs");
  for (const char* o : {"button_stereo", "slider_ipd", "button_sbs_stretched"})
    EXPECT_EQ(s.alpha(o), 1) << o;
  EXPECT_GT(s.send("get button_sbs_stretched")["position"][0].get<double>(), 5000)
      << "the stretched button stays out of sight";
  s.click("button_stereo");
  EXPECT_EQ(s.pref("stereo"), 0);
  EXPECT_EQ(s.text("button_stereo"), "Stereoscopic SBS FPV off");
  s.click("button_sbs_stretched");
  EXPECT_EQ(s.pref("sbs_stretched"), 0) << "written back to 0 at once";
  EXPECT_EQ(s.text("button_sbs_stretched"), "");
}

TEST(SettingsStereo, EverySetUpWritesStretchedBackToZero) {
  Settings s;
  s.set("sbs_stretched", 1);
  s.send("load 2");
  EXPECT_EQ(s.pref("sbs_stretched"), 0);
}

// ---- Presets and slots ----------------------------------------------------------------------

struct Preset {
  const char* id;
  std::array<int, 12> values;
  const char* angle_label;
};

std::string preset_name(const testing::TestParamInfo<Preset>& p) {
  return p.param.id;
}

class SettingsPreset : public testing::TestWithParam<Preset> {};

TEST_P(SettingsPreset, WritesItsRowAndTheReloadedScreenShowsIt) {
  const Preset& p = GetParam();
  Settings s;
  s.click(p.id);
  s.send("frames 1");
  EXPECT_EQ(s.scene(), 2);
  EXPECT_EQ(s.send("scene")["steps_in_scene"], 0) << "the screen was reloaded";
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(s.pref(kFlightKeys[i]), p.values[i]) << kFlightKeys[i];
    EXPECT_EQ(s.value(kFlightSliders[i]), p.values[i]) << kFlightSliders[i];
  }
  s.send("steps 1");
  EXPECT_EQ(s.text("Slidercameraangle"), p.angle_label);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsPreset,
    testing::Values(Preset{"resettodefault",
                           {5000, 1442, 1790, 35, 33600, 6000, 80, 80, 2310, 3000, 50, 50},
                           "Angle  24"},
                    Preset{"preset_snappy",
                           {5000, 1355, 1679, 45, 33000, 7000, 50, 80, 2310, 4000, 50, 50},
                           "Angle  30"},
                    Preset{"preset_snappy2",
                           {8000, 2790, 3460, 60, 33000, 7000, 50, 60, 2850, 4000, 50, 60},
                           "Angle  30"},
                    Preset{"preset_snappy3",
                           {8000, 5220, 6475, 75, 33000, 7000, 50, 50, 3330, 4000, 50, 60},
                           "Angle  30"}),
    preset_name);

TEST(SettingsSlots, ANeverSavedSlotLoadsTheSnappyValues) {
  for (const char* slot : {"user_a_load", "user_b_load"}) {
    SCOPED_TRACE(slot);
    Settings s;
    s.click("preset_snappy3");
    s.send("frames 1");
    s.click(slot);
    s.send("frames 1");
    const int snappy[] = {5000, 1355, 1679, 45, 33000, 7000, 50, 80, 2310, 4000, 50, 50};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(s.pref(kFlightKeys[i]), snappy[i]) << kFlightKeys[i];
  }
}

TEST(SettingsSlots, SaveThenLoadGivesTheSlidersAsTheyStoodTruncated) {
  Settings s;
  const double moved[] = {6543.9, 2000.5, 3000.2, 55.7,   34000.9, 8000.1,
                          70.99,  65.5,   3000.4, 2500.6, 33.3,    44.4};
  for (size_t i = 0; i < 12; ++i) s.move(kFlightSliders[i], moved[i]);
  s.click("user_b_save");
  EXPECT_EQ(s.pref("yawrate"), nullptr) << "a save leaves the live keys alone";
  EXPECT_EQ(s.pref("user_a_yawrate"), nullptr) << "and the other slot";
  EXPECT_EQ(s.value("Slideryaw"), 2000.5) << "and the screen";
  s.click("resettodefault");
  s.send("frames 1");
  EXPECT_EQ(s.pref("yawrate"), 1442);
  s.click("user_b_load");
  s.send("frames 1");
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(s.pref(kFlightKeys[i]), static_cast<int>(moved[i])) << kFlightKeys[i];
    EXPECT_EQ(s.value(kFlightSliders[i]), static_cast<int>(moved[i])) << kFlightSliders[i];
  }
}

TEST(SettingsSlots, EyeSeparationIsLostOnAPresetAndKeptByBack) {
  Settings s;
  s.click("button_sbs");
  s.move("slider_ipd", 70);
  s.click("preset_snappy2");
  s.send("frames 1");
  EXPECT_EQ(s.value("slider_ipd"), 100);
  EXPECT_EQ(s.pref("sbs_ipd"), nullptr);
  s.move("slider_ipd", 70);
  s.click("back");
  s.send("frames 1");
  EXPECT_EQ(s.pref("sbs_ipd"), 70);
}

TEST(SettingsStore, OnlyBackFlushes) {
  char dir[] = "/tmp/uptilt_settings_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path file = std::filesystem::path(dir) / "prefs";
  {
    Settings s({"--prefs", file.string()});
    for (const char* b : {"button_motionblur", "button_sbs", "button_stereo", "button_gyro"})
      s.click(b);
    s.click("user_a_save");
    s.click("preset_snappy2");
    s.send("frames 1");
    s.click("user_a_load");
    s.send("frames 1");
    s.send("steps 20");
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written to disk yet";
    s.click("back");
    s.send("frames 1");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(s.scene(), 0);
    s.send("quit");
  }
  std::filesystem::remove_all(dir);
}

// ---- Keyboard -------------------------------------------------------------------------------

TEST(SettingsKeyboard, ArrowsMoveTheFocusedSliderAndReturnPresses) {
  Settings s;
  EXPECT_EQ(s.send("get Focus")["active"], false) << "no focus until a key asks for it";
  s.send("tap down");
  s.send("frames 1");
  EXPECT_EQ(s.send("get Focus")["active"], true);
  s.send("tap right");
  s.send("frames 1");
  EXPECT_EQ(s.value("Sliderthrottle"), 5070) << "a hundredth of the range";
  s.send("tap left");
  s.send("frames 1");
  s.send("tap left");
  s.send("frames 1");
  EXPECT_EQ(s.value("Sliderthrottle"), 4930);

  // Up from the first control wraps to the last, "back"; the hidden stereo controls are skipped
  // on the way down to the toggles.
  s.send("tap up");
  s.send("frames 1");
  s.send("tap return");
  s.send("frames 1");
  EXPECT_EQ(s.scene(), 0);
  EXPECT_EQ(s.pref("throttlerate"), 4930) << "back stored the slider moved by the keys";
}

TEST(SettingsKeyboard, FocusWalksTheVisibleControlsInOrder) {
  Settings s;
  const auto tap = [&](const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      s.send(std::string("tap ") + key);
      s.send("frames 1");
    }
    return s.send("field Canvas settingsscript focus")["value"].get<std::string>();
  };
  EXPECT_EQ(tap("down"), "Sliderthrottle");
  EXPECT_EQ(tap("down", 7), "Slidergravity") << "the flight column first";
  EXPECT_EQ(tap("down"), "Slidercameraangle");
  EXPECT_EQ(tap("down", 8), "button_sbs");
  EXPECT_EQ(tap("down"), "resettodefault") << "the hidden stereo controls are skipped";
  EXPECT_EQ(tap("up"), "button_sbs");
  EXPECT_EQ(tap("return"), "button_sbs");
  EXPECT_EQ(s.text("button_sbs"), "Side-by-side view is on");
  EXPECT_EQ(tap("down"), "button_stereo");
  EXPECT_EQ(tap("down"), "slider_ipd");
  EXPECT_EQ(tap("down"), "resettodefault") << "the stretched button is out of sight";
  EXPECT_EQ(tap("right"), "preset_snappy") << "left and right walk on from a button";
}

TEST(SettingsKeyboard, EscapeLeavesLikeBack) {
  Settings s;
  s.move("Slidergravity", 3100);
  s.send("tap escape");
  s.send("frames 1");
  EXPECT_EQ(s.scene(), 0);
  EXPECT_EQ(s.pref("gravity"), 3100);
}

// ---- The flight that follows ----------------------------------------------------------------

// Steady full-stick rates in acro at high rates on the meadow, from whatever the store holds.
struct FlownRates {
  double yaw, roll;  // deg/s, × 57.3 as the screen shows them
};
FlownRates fly(GameProcess& game) {
  FlownRates out{};
  for (int axis = 0; axis < 2; ++axis) {
    game.send("pref set keyboardinput 2");
    game.send("pref set stabilizer 1");
    game.send("pref set rates 1");
    game.send("load 8");
    game.send("set qav250 position 0 120 0");
    game.send(axis == 0 ? "axis LeftHorizontal 1" : "axis RightHorizontal 1");
    game.send("steps 60");
    const Json w = game.send("get qav250")["components"]["Rigidbody"]["angular_velocity"];
    (axis == 0 ? out.yaw : out.roll) =
        std::abs(w[axis == 0 ? 1 : 2].get<double>()) * kDegreesPerRadian;
    game.send(axis == 0 ? "axis LeftHorizontal 0" : "axis RightHorizontal 0");
  }
  return out;
}

struct Stored {
  const char* name;
  std::vector<std::pair<const char*, int>> keys;
};

std::string store_name(const testing::TestParamInfo<Stored>& p) {
  return p.param.name;
}

class SettingsAgainstFlight : public testing::TestWithParam<Stored> {};

TEST_P(SettingsAgainstFlight, TheReadoutsAreTheRatesFlownAfterBack) {
  Settings s;
  for (const auto& [key, value] : GetParam().keys) s.set(key, value);
  s.send("load 2");
  s.send("steps 100");
  const double yaw = s.rate("Slideryaw"), roll = s.rate("Slidercyclic");
  s.click("back");
  s.send("frames 1");
  const FlownRates flown = fly(*s.game);
  std::printf("%s: screen %.0f / %.0f deg/s, flown %.1f / %.1f deg/s\n", GetParam().name, yaw, roll,
              flown.yaw, flown.roll);
  EXPECT_NEAR(flown.yaw, yaw, 0.51);
  EXPECT_NEAR(flown.roll, roll, 0.51);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsAgainstFlight,
    testing::Values(
        Stored{"defaults", {}},
        Stored{"snappy3",
               {{"yawrate", 5220}, {"cyclicrate", 6475}, {"drag", 50}, {"angulardrag", 3330}}},
        Stored{"heavy",
               {{"yawrate", 2000}, {"cyclicrate", 2500}, {"mass", 80}, {"angulardrag", 4000}}}),
    store_name);

TEST(SettingsAgainstFlight, ANeverWrittenAngularDragShowsFasterThanItFlies) {
  // Without "back" the flight reads its own default angular drag, 30, not the screen's 23.1.
  Settings s;
  s.send("steps 100");
  const double yaw = s.rate("Slideryaw");
  const FlownRates flown = fly(*s.game);
  EXPECT_GT(yaw, flown.yaw * 1.5);
  s.set("angulardrag", 2310);
  EXPECT_NEAR(fly(*s.game).yaw, yaw, 0.51) << "with the screen's value stored they agree";
}

TEST(SettingsAgainstFlight, HighYawFromPresetAndBackTurnsFasterInFlight) {
  Settings s;
  const double before = fly(*s.game).yaw;
  s.send("load 2");
  s.click("preset_snappy3");
  s.send("frames 1");
  s.click("back");
  s.send("frames 1");
  const double after = fly(*s.game).yaw;
  std::printf("full-stick yaw: %.0f deg/s before, %.0f deg/s after snappy 3\n", before, after);
  EXPECT_GT(after, before * 2);
}

}  // namespace
}  // namespace uptilt::test
