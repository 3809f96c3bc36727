// The main menu as a player meets it, through the console on the real menu scene: what an
// empty store shows, the option cycles with their labels and tints, buttons that belong to
// another input method, quality, help, volume, quit, and the ways out to the other scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "menu_console.h"

namespace uptilt::test {

std::string menu_with_stubs_assets() {
  return UPTILT_MENU_STUB_ASSETS;
}
std::string menu_only_assets() {
  return UPTILT_MENU_ONLY_ASSETS;
}

namespace {

const std::vector<double> kSlate{0.21, 0.3, 0.386, 1};
const std::vector<double> kRust{0.4, 0.1, 0, 1};

const char* const kControllerOnly[] = {"button_setup", "button_throttlezeroselect",
                                       "button_deadzone"};

using Prefs = std::vector<std::pair<std::string, int>>;
// A stored value, or none for an absent key.
using Stored = std::optional<int>;
Prefs stored(const std::string& key, Stored value) {
  if (!value) return {};
  return {{key, *value}};
}
std::string shown(Stored value) {
  return value ? std::to_string(*value) : "absent";
}

// ---- Set-up ----------------------------------------------------------------------------------

TEST(MenuSetUp, AnEmptyStoreShowsTouchInputModeTwoBottomThrottleNoDeadZoneQualityZero) {
  Menu m;
  EXPECT_EQ(m.index(), 0);
  EXPECT_EQ(m.text("button_inputselect"), "Input:\r\nTouchscreen controls");
  for (const char* b : kControllerOnly) EXPECT_EQ(m.alpha(b), 0.0) << b;
  EXPECT_EQ(m.alpha("button_mode_touch"), 1.0);
  EXPECT_EQ(m.text("button_mode_touch"), "Touch\r\nMode 2");
  EXPECT_EQ(m.text("button_throttlezeroselect"), "Throttle\r\nzero at\r\nbottom");
  expect_rgba(m.tint("button_throttlezeroselect"), kSlate);
  EXPECT_EQ(m.text("button_deadzone"), "Dead\r\nzone\r\nis off");
  expect_rgba(m.tint("button_deadzone"), kSlate);
  EXPECT_EQ(m.alpha("button_quality0"), 1.0);
  for (int i = 1; i <= 5; ++i)
    EXPECT_NEAR(m.alpha("button_quality" + std::to_string(i)), 0.4, 1e-6) << i;
  EXPECT_EQ(m.pref("quality"), 0);
  EXPECT_EQ(m.pref("race"), 0);
  EXPECT_EQ(m.component("Slidervolume", "Slider")["value"], 50.0);
  const Json s = m.state();
  EXPECT_EQ(s["quality"], 0);
  EXPECT_EQ(s["listener_volume"], 0.5);
  EXPECT_EQ(s["time_scale"], 1.0);
  EXPECT_EQ(s["cursor_visible"], true);
  EXPECT_EQ(m.picture("Image"), "logo");
  EXPECT_EQ(m.field("helpscreen"), false);
}

TEST(MenuSetUp, EveryButtonCallsTheMenuWithItsIdentifier) {
  Menu m;
  const std::pair<const char*, const char*> buttons[] = {
      {"button_desert", "desert"},
      {"button_island", "island"},
      {"button_meadow", "meadow"},
      {"button_playground", "playground"},
      {"button_carpark", "carpark"},
      {"button_twotowers", "twotowers"},
      {"button_generator", "generator"},
      {"button_inputselect", "inputselect"},
      {"button_keyboard", "keyboard"},
      {"button_setup", "setup"},
      {"button_throttlezeroselect", "throttlezeroselect"},
      {"button_deadzone", "deadzone"},
      {"button_mode_touch", "mode_touch"},
      {"button_settings", "settings"},
      {"button_help", "help"},
      {"button_resolution", "resolution"},
      {"button_quit", "quit"},
  };
  for (const auto& [name, id] : buttons) {
    const Json b = m.component(name, "Button");
    EXPECT_EQ(b["id"], id) << name;
    EXPECT_EQ(b["target"], "Canvas") << name;
    EXPECT_FALSE(m.text(name).empty()) << name << " has a label";
  }
  for (int i = 0; i <= 5; ++i) {
    const std::string name = "button_quality" + std::to_string(i);
    EXPECT_EQ(m.component(name, "Button")["id"], "quality_" + std::to_string(i));
  }
  const Json slider = m.component("Slidervolume", "Slider");
  EXPECT_EQ(slider["min"], 0.0);
  EXPECT_EQ(slider["max"], 100.0);
}

TEST(MenuSetUp, EverySceneryButtonShowsItsDrawnPreview) {
  Menu m;
  for (const char* s :
       {"desert", "island", "meadow", "playground", "carpark", "twotowers", "generator"}) {
    const std::string button = std::string("button_") + s;
    EXPECT_EQ(m.picture(button), std::string("preview_") + s);
    const Json sky = m.send("pixel " + button + " 95 130");
    ASSERT_EQ(sky["ok"], true) << button << ": " << sky;
    EXPECT_EQ(sky["rgba"][3], 1.0) << button << " is an opaque picture";
  }
  // Two sceneries do not share one picture.
  EXPECT_NE(m.send("pixel button_desert 95 60")["rgba"],
            m.send("pixel button_island 95 60")["rgba"]);
}

TEST(MenuSetUp, ReturningFromAPausedFlightResetsTimeRaceAndTheHudOpacity) {
  Menu m({"--scene", "8"});
  EXPECT_EQ(m.component("Canvas", "CanvasGroup")["alpha"], 0.0) << "a program start";
  m.set("race", 1);
  m.click("Pausbutton");
  EXPECT_EQ(m.state()["time_scale"], 0.0);
  ASSERT_EQ(m.send("tap escape")["ok"], true);
  m.frames(1);
  ASSERT_EQ(m.index(), 0) << "Escape leads back to the menu";
  EXPECT_EQ(m.state()["time_scale"], 1.0);
  EXPECT_EQ(m.pref("race"), 0);
  m.click("button_meadow");
  m.frames(2);
  ASSERT_EQ(m.index(), 8);
  EXPECT_EQ(m.component("Canvas", "CanvasGroup")["alpha"], 1.0) << "the menu set canvasalpha";
  m.click("Quitbutton");
  EXPECT_EQ(m.index(), 0) << "the HUD's quit leads back to the menu";
}

// ---- Input method --------------------------------------------------------------------------

struct InputCase {
  Stored stored;
  const char* label;  // after set-up
  double controller_alpha;
  double touch_alpha;
  int after_press;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << "stored " << shown(c.stored);
}

class InputCycle : public testing::TestWithParam<InputCase> {};

TEST_P(InputCycle, ShowsTheStoredMethodAndOnePressAlternatesControllerAndTouch) {
  const InputCase& c = GetParam();
  auto m = Menu::with(stored("keyboardinput", c.stored));
  EXPECT_EQ(m->text("button_inputselect"), c.label);
  for (const char* b : kControllerOnly) EXPECT_EQ(m->alpha(b), c.controller_alpha) << b;
  EXPECT_EQ(m->alpha("button_mode_touch"), c.touch_alpha);
  m->click("button_inputselect");
  EXPECT_EQ(m->pref("keyboardinput"), c.after_press);
  EXPECT_EQ(m->field("keyb_input"), c.after_press);
}

// Values outside 0 … 2 change nothing: the scene's own label and opacities stay.
INSTANTIATE_TEST_SUITE_P(
    Menu, InputCycle,
    testing::Values(InputCase{std::nullopt, "Input:\r\nTouchscreen controls", 0, 1, 0},
                    InputCase{0, "Input:\r\nUSB Controller", 1, 0, 1},
                    InputCase{1, "Input:\r\nTouchscreen controls", 0, 1, 0},
                    InputCase{2, "Input: Keyboard\r\n(Not recommended)", 0, 0, 0},
                    InputCase{5, "Input:\r\nTouchscreen controls", 1, 1, 0},
                    InputCase{-1, "Input:\r\nTouchscreen controls", 1, 1, 0}));

TEST(MenuInput, TheKeyboardButtonStoresKeyboardAndHidesEveryDependentButton) {
  Menu m;
  m.click("button_keyboard");
  EXPECT_EQ(m.pref("keyboardinput"), 2);
  EXPECT_EQ(m.text("button_inputselect"), "Input: Keyboard\r\n(Not recommended)");
  for (const char* b : kControllerOnly) EXPECT_EQ(m.alpha(b), 0.0) << b;
  EXPECT_EQ(m.alpha("button_mode_touch"), 0.0);
  m.click("button_inputselect");
  EXPECT_EQ(m.text("button_inputselect"), "Input:\r\nUSB Controller") << "2 becomes 0";
}

class OtherMethodsButtons : public testing::TestWithParam<int> {};

TEST_P(OtherMethodsButtons, DoNothing) {
  const int method = GetParam();
  auto m = Menu::with({{"keyboardinput", method}});
  if (method != 0) {
    m->click("button_setup");
    EXPECT_EQ(m->index(), 0) << "no controller setup";
    m->click("button_throttlezeroselect");
    m->click("button_deadzone");
    EXPECT_EQ(m->pref("throttlezero"), nullptr);
    EXPECT_EQ(m->pref("deadzone"), nullptr);
    EXPECT_EQ(m->text("button_throttlezeroselect"), "Throttle\r\nzero at\r\nbottom");
  }
  if (method != 1) {
    m->click("button_mode_touch");
    EXPECT_EQ(m->pref("mode_touch"), nullptr);
    EXPECT_EQ(m->text("button_mode_touch"), "Touch\r\nMode 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, OtherMethodsButtons, testing::Values(0, 1, 2));

// ---- Controller options and the touch layout ------------------------------------------------

struct CycleCase {
  Stored stored;
  int after;
  const char* label;  // after the press
  std::vector<double> tint;
};

void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << "stored " << shown(c.stored) << " becomes " << c.after;
}

class ThrottleZeroCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(ThrottleZeroCycle, FlipsBottomAndCenter) {
  const CycleCase& c = GetParam();
  Prefs prefs = stored("throttlezero", c.stored);
  prefs.push_back({"keyboardinput", 0});
  auto m = Menu::with(prefs);
  m->click("button_throttlezeroselect");
  EXPECT_EQ(m->pref("throttlezero"), c.after);
  EXPECT_EQ(m->field("throttle_zero"), c.after);
  EXPECT_EQ(m->text("button_throttlezeroselect"), c.label);
  expect_rgba(m->tint("button_throttlezeroselect"), c.tint);
}

INSTANTIATE_TEST_SUITE_P(Menu, ThrottleZeroCycle,
                         testing::Values(CycleCase{std::nullopt, 0, "Throttle\r\nzero at\r\ncenter",
                                                   kRust},
                                         CycleCase{1, 0, "Throttle\r\nzero at\r\ncenter", kRust},
                                         CycleCase{0, 1, "Throttle\r\nzero at\r\nbottom", kSlate},
                                         CycleCase{5, 1, "Throttle\r\nzero at\r\nbottom", kSlate}));

class DeadZoneCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(DeadZoneCycle, GoesOffLargeMediumSmallOff) {
  const CycleCase& c = GetParam();
  Prefs prefs = stored("deadzone", c.stored);
  prefs.push_back({"keyboardinput", 0});
  auto m = Menu::with(prefs);
  m->click("button_deadzone");
  EXPECT_EQ(m->pref("deadzone"), c.after);
  EXPECT_EQ(m->text("button_deadzone"), c.label);
  expect_rgba(m->tint("button_deadzone"), c.tint);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, DeadZoneCycle,
    testing::Values(CycleCase{std::nullopt, 1, "Dead\r\nzone\r\nlarge", kRust},
                    CycleCase{1, 2, "Dead\r\nzone\r\nmedium", {0.31, 0.24, 0.2, 1}},
                    CycleCase{2, 3, "Dead\r\nzone\r\nsmall", {0.25, 0.3, 0.3, 1}},
                    CycleCase{3, 0, "Dead\r\nzone\r\nis off", kSlate},
                    CycleCase{9, 0, "Dead\r\nzone\r\nis off", kSlate},
                    CycleCase{-1, 0, "Dead\r\nzone\r\nis off", kSlate}));

TEST(MenuDeadZone, AStoredValueOutsideTheTableLeavesTheButtonAsTheSceneHasIt) {
  auto m = Menu::with({{"deadzone", 9}, {"keyboardinput", 0}});
  EXPECT_EQ(m->text("button_deadzone"), "Dead\r\nzone\r\nis off");
  EXPECT_EQ(m->pref("deadzone"), 9);
}

struct TouchCase {
  Stored stored;
  int after;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << "stored " << shown(c.stored) << " becomes " << c.after;
}

class TouchModeCycle : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchModeCycle, GoesOneToFourAndRoundFromAnyStoredValue) {
  const TouchCase& c = GetParam();
  auto m = Menu::with(stored("mode_touch", c.stored));
  m->click("button_mode_touch");
  EXPECT_EQ(m->pref("mode_touch"), c.after);
  EXPECT_EQ(m->field("mode_touch"), c.after);
  EXPECT_EQ(m->text("button_mode_touch"), "Touch\r\nMode " + std::to_string(c.after));
}

// The remainder takes the stored value's sign: −1 gives 0.
INSTANTIATE_TEST_SUITE_P(Menu, TouchModeCycle,
                         testing::Values(TouchCase{std::nullopt, 3}, TouchCase{1, 2},
                                         TouchCase{3, 4}, TouchCase{4, 1}, TouchCase{0, 1},
                                         TouchCase{7, 4}, TouchCase{-1, 0}));

// ---- Quality, help, volume ------------------------------------------------------------------

TEST(MenuQuality, APressSelectsTheLevelShowsItAndStoresIt) {
  auto m = Menu::with({{"quality", 5}});
  EXPECT_EQ(m->state()["quality"], 5) << "the stored level at set-up";
  EXPECT_EQ(m->alpha("button_quality5"), 1.0);
  m->click("button_quality3");
  EXPECT_EQ(m->state()["quality"], 3);
  EXPECT_EQ(m->pref("quality"), 3);
  EXPECT_EQ(m->field("kvalitet"), 3);
  for (int i = 0; i <= 5; ++i)
    EXPECT_NEAR(m->alpha("button_quality" + std::to_string(i)), i == 3 ? 1.0 : 0.4, 1e-6) << i;
}

TEST(MenuHelp, SwapsTheLogoAndTheHelpPicture) {
  Menu m;
  const Json logo_corner = m.send("pixel Image 10 10")["rgba"];
  EXPECT_EQ(logo_corner[3], 0.0) << "the logo leaves the sceneries visible";
  m.click("button_help");
  EXPECT_EQ(m.field("helpscreen"), true);
  EXPECT_EQ(m.picture("Image"), "help");
  EXPECT_GT(m.send("pixel Image 400 300")["rgba"][3].get<double>(), 0.9) << "an opaque panel";
  m.click("button_help");
  EXPECT_EQ(m.field("helpscreen"), false);
  EXPECT_EQ(m.picture("Image"), "logo");
  EXPECT_EQ(m.send("pixel Image 10 10")["rgba"], logo_corner);
}

TEST(MenuVolume, TheSliderStoresTruncatedValuesButTheMenuKeepsItsLoudness) {
  Menu m({"--scene", "8"});
  m.load(0);
  const std::pair<double, int> moves[] = {{37.9, 37}, {0.99, 0}, {150.0, 100}};
  for (const auto& [value, kept] : moves) {
    ASSERT_EQ(m.send("slider Slidervolume " + std::to_string(value))["ok"], true);
    EXPECT_EQ(m.pref("soundvolume"), kept) << value;
    EXPECT_EQ(m.state()["listener_volume"], 0.5) << "heard from the next scene on";
  }
  m.send("slider Slidervolume 37.9");
  m.click("button_meadow");
  m.frames(2);
  EXPECT_NEAR(m.state()["listener_volume"].get<double>(), 0.37, 1e-6);
  m.load(0);
  EXPECT_NEAR(m.state()["listener_volume"].get<double>(), 0.37, 1e-6);
  EXPECT_EQ(m.component("Slidervolume", "Slider")["value"], 37.0);
}

// ---- Quit --------------------------------------------------------------------------------------

struct QuitCase {
  Stored stabilizer;
  Stored after;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << "stabilizer " << shown(c.stabilizer);
}

class MenuQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(MenuQuit, EndsTheProgramForgettingTheScreenSizeAndLeaving3D) {
  const QuitCase& c = GetParam();
  // One folder per case: ctest runs the cases side by side.
  const auto path = std::filesystem::temp_directory_path() /
                    ("uptilt_menu_quit_" + shown(c.stabilizer)) / "prefs";
  std::filesystem::remove_all(path.parent_path());
  {
    Menu m({"--prefs", path.string()});
    if (c.stabilizer) m.set("stabilizer", *c.stabilizer);
    m.frames(100);
    EXPECT_EQ(m.pref("resolutionx"), 1280) << "recorded at frame 100";
    EXPECT_EQ(m.send("click button_quit")["ok"], true);
    EXPECT_EQ(m.game->finish(), 0);
  }
  GameProcess again({"--headless", "--prefs", path.string()});
  EXPECT_EQ(again.send("pref get resolutionx")["value"], 6666);
  const Json after = again.send("pref get stabilizer")["value"];
  if (c.after)
    EXPECT_EQ(after, *c.after);
  else
    EXPECT_EQ(after, nullptr);
  std::filesystem::remove_all(path.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuQuit,
                         testing::Values(QuitCase{2, 1}, QuitCase{0, 0}, QuitCase{1, 1},
                                         QuitCase{std::nullopt, std::nullopt}));

// ---- Ways out
// ------------------------------------------------------------------------------------

struct WayOut {
  const char* button;
  int index;
};

void PrintTo(const WayOut& c, std::ostream* os) {
  *os << c.button;
}

class MenuLeads : public testing::TestWithParam<WayOut> {};

TEST_P(MenuLeads, ToItsBuildIndex) {
  auto m = Menu::with({{"keyboardinput", 0}});
  m->click(GetParam().button);
  m->frames(2);
  EXPECT_EQ(m->index(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuLeads,
                         testing::Values(WayOut{"button_desert", 6}, WayOut{"button_island", 7},
                                         WayOut{"button_meadow", 8}, WayOut{"button_playground", 9},
                                         WayOut{"button_carpark", 13},
                                         WayOut{"button_twotowers", 11},
                                         WayOut{"button_generator", 12},
                                         WayOut{"button_settings", 2}, WayOut{"button_setup", 1}));

TEST(MenuSceneryLoad, TheLoadingPictureIsDrawnForAFrameBeforeTheSceneryLoads) {
  auto m = Menu::with({});
  m->click("button_island");
  EXPECT_EQ(m->picture("button_island"), "loading");
  EXPECT_EQ(m->send("pixel button_island 95 34")["ok"], true) << "the drawn loading picture";
  m->frames(1);
  EXPECT_EQ(m->index(), 0) << "a frame shows it";
  EXPECT_EQ(m->picture("button_island"), "loading");
  m->frames(1);
  EXPECT_EQ(m->index(), 7);
}

TEST(MenuMissingScene, TheMenuStaysAndTheSceneryButtonDimsWithItsPreviewBack) {
  Menu m({"--assets", menu_only_assets()});
  m.click("button_playground");
  m.frames(2);
  EXPECT_EQ(m.index(), 0) << "a load that fails keeps the menu";
  EXPECT_EQ(m.picture("button_playground"), "loading") << "until the next frame";
  m.frames(1);
  EXPECT_EQ(m.picture("button_playground"), "preview_playground");
  EXPECT_EQ(m.component("button_playground", "Button")["interactable"], false);
  EXPECT_EQ(m.send("click button_playground")["ok"], false) << "a dimmed button does nothing";
  m.click("button_settings");
  m.frames(1);
  EXPECT_EQ(m.index(), 0);
  EXPECT_EQ(m.component("button_settings", "Button")["interactable"], true);
  m.click("button_quality2");
  EXPECT_EQ(m.pref("quality"), 2) << "the menu goes on working";
}

}  // namespace
}  // namespace uptilt::test
