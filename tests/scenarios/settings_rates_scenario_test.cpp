// The settings screen's rates and profile panel as a player meets it: shown by its button, the
// curve chosen and set on its sliders, the curve drawn with its maximum, the profiles written.

#include <gtest/gtest.h>

#include <string>

#include "settings_console.h"

namespace uptilt::test {
namespace {

bool active(Settings& s, const std::string& object) {
  return s.send("get " + object)["active_in_hierarchy"].get<bool>();
}

bool curve_pixel(Settings& s, int x, int y) {
  const Json p = s.send("pixel rategraph " + std::to_string(x) + " " + std::to_string(y))["rgba"];
  return std::abs(p[0].get<double>() - 0.3) < 0.01 && std::abs(p[1].get<double>() - 0.4) < 0.01 &&
         std::abs(p[2].get<double>() - 0.5) < 0.01;
}

TEST(SettingsRates, ThePanelOpensAndClosesWithItsButton) {
  Settings s;
  EXPECT_FALSE(active(s, "Pilot panel")) << "closed at first: the screen looks as it always did";
  EXPECT_EQ(s.text("button_pilot"), "Rates and profile");
  EXPECT_FALSE(s.send("click button_ratecurve")["ok"].get<bool>()) << "hidden controls";
  s.click("button_pilot");
  EXPECT_TRUE(active(s, "Pilot panel"));
  EXPECT_EQ(s.text("button_pilot"), "Hide rates and profile");
  EXPECT_EQ(s.text("button_ratecurve"), "Rate curve: Game");
  EXPECT_FALSE(active(s, "Sliderrate_a")) << "the game's model has no numbers to set";
  EXPECT_EQ(s.text("rategraph_caption"), "the game's own rates:\nsee Yaw and Pitch/Roll");
  EXPECT_FALSE(active(s, "button_motionblur")) << "the view column gives way to the panel";
  EXPECT_FALSE(s.send("click button_sbs")["ok"].get<bool>());
  s.click("button_pilot");
  EXPECT_FALSE(active(s, "Pilot panel"));
  EXPECT_TRUE(active(s, "button_motionblur"));
  EXPECT_TRUE(active(s, "View panel"));
  EXPECT_EQ(s.pref("ratecurve"), nullptr) << "looking writes nothing";
}

TEST(SettingsRates, TheKeyboardReachesThePanelsControls) {
  Settings s;
  s.click("button_pilot");
  const auto tap = [&](const char* key) {
    s.send(std::string("tap ") + key);
    s.send("frames 1");
    return s.send("field Canvas settingsscript focus")["value"].get<std::string>();
  };
  EXPECT_EQ(tap("up"), "back") << "the screen's last control stays last";
  EXPECT_EQ(tap("up"), "profile_racer");
  EXPECT_EQ(tap("up"), "profile_game");
  EXPECT_EQ(tap("up"), "button_ratecurve") << "no slider for the game's model";
  tap("return");
  EXPECT_EQ(s.pref("ratecurve"), 1);
  EXPECT_EQ(tap("down"), "Sliderrate_a");
  tap("right");
  s.send("steps 1");
  EXPECT_EQ(s.pref("bf_rcrate"), 103) << "a hundredth of the range 1 … 255, rounded";
}

TEST(SettingsRates, TheCurveButtonWalksTheCurvesAndShowsTheirNumbers) {
  Settings s;
  s.click("button_pilot");
  s.click("button_ratecurve");
  EXPECT_EQ(s.pref("ratecurve"), 1);
  EXPECT_EQ(s.text("button_ratecurve"), "Rate curve: Betaflight");
  s.send("frames 1");
  EXPECT_EQ(s.text("Sliderrate_a"), "RC Rate  1.00");
  EXPECT_EQ(s.text("Sliderrate_b"), "Super Rate  0.70");
  EXPECT_EQ(s.text("Sliderrate_c"), "RC Expo  0.00");
  EXPECT_EQ(s.text("rategraph_caption"), "rate against stick:\nmax 667 deg/s");
  EXPECT_TRUE(curve_pixel(s, 254, 242)) << "full stick at 667 of the graph's 700 deg/s";

  s.click("button_ratecurve");
  EXPECT_EQ(s.pref("ratecurve"), 2);
  s.send("frames 1");
  EXPECT_EQ(s.text("Sliderrate_a"), "Center Sensitivity  70 deg/s");
  EXPECT_EQ(s.text("Sliderrate_b"), "Max Rate  670 deg/s");
  EXPECT_EQ(s.text("rategraph_caption"), "rate against stick:\nmax 670 deg/s");

  s.click("button_ratecurve");
  EXPECT_EQ(s.pref("ratecurve"), 0);
  EXPECT_EQ(s.text("button_ratecurve"), "Rate curve: Game");
}

TEST(SettingsRates, MovingANumberWritesItAndRedrawsTheCurve) {
  Settings s;
  s.set("ratecurve", 1);
  s.set("bf_rcrate", 120);
  s.send("load 2");
  s.click("button_pilot");
  s.send("frames 1");
  EXPECT_EQ(s.value("Sliderrate_a"), 120) << "read from the store";
  s.move("Sliderrate_b", 80);
  s.send("steps 1");
  EXPECT_EQ(s.pref("bf_superrate"), 80) << "written as it changes";
  EXPECT_EQ(s.text("Sliderrate_b"), "Super Rate  0.80");
  EXPECT_EQ(s.text("rategraph_caption"), "rate against stick:\nmax 1,200 deg/s");  // 240 / 0.2
  s.move("Sliderrate_b", 500);
  s.send("steps 1");
  EXPECT_EQ(s.pref("bf_superrate"), 99) << "held to the slider's range";
  EXPECT_EQ(s.text("rategraph_caption"), "rate against stick:\nmax 1,998 deg/s")
      << "the flight controller's ceiling";
}

TEST(SettingsRates, AProfileWritesItsValuesAndTheGamesProfileRestoresThem) {
  Settings s;
  s.click("button_pilot");
  s.click("profile_racer");
  s.send("frames 2");
  EXPECT_TRUE(active(s, "Pilot panel")) << "the reloaded screen keeps the panel open";
  EXPECT_EQ(s.text("Profile caption"), "Flight profile: 5-inch racer");
  EXPECT_EQ(s.pref("gravity"), 981);
  EXPECT_EQ(s.pref("flightprofile"), 1);
  EXPECT_EQ(s.value("Slidergravity"), 981) << "the flight sliders show the profile";
  EXPECT_EQ(s.value("Slidermass"), 65);
  EXPECT_EQ(s.text("button_ratecurve"), "Rate curve: Betaflight");
  s.click("profile_game");
  s.send("frames 2");
  EXPECT_EQ(s.text("Profile caption"), "Flight profile: Game");
  EXPECT_EQ(s.pref("gravity"), 4000);
  EXPECT_EQ(s.pref("throttlerate"), 5000);
  EXPECT_EQ(s.pref("motorlag"), 0);
  EXPECT_EQ(s.pref("ratecurve"), 0);
  s.click("profile_racer");
  s.send("frames 2");
  s.click("preset_snappy2");
  s.send("frames 2");
  s.click("button_pilot");
  EXPECT_EQ(s.text("Profile caption"), "Flight profile: custom")
      << "a preset keeps the racer's own keys but not its flight values";
  s.click("profile_game");
  s.send("frames 2");
  s.click("back");
  EXPECT_EQ(s.pref("gravity"), 4000);
}

TEST(SettingsRates, TheRacersValuesSurviveBack) {
  Settings s;
  s.click("button_pilot");
  s.click("profile_racer");
  s.send("frames 2");
  s.click("back");
  for (const auto& [key, value] : {std::pair{"throttlerate", 4250},
                                   {"mass", 65},
                                   {"drag", 20},
                                   {"gravity", 981},
                                   {"quaddrag", 376},
                                   {"motorlag", 30}})
    EXPECT_EQ(s.pref(key), value) << key;
}

}  // namespace
}  // namespace uptilt::test
