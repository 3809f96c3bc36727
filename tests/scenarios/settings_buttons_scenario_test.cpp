// The settings screen's buttons as a player meets them: toggles, presets, user slots, the
// store's flush and the keyboard.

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

}  // namespace
}  // namespace uptilt::test
