// The flight screen's HUD as a player meets it, through the console on the real meadow:
// buttons, views, flight mode, rates, laps, race start and abort, pause, reset, quit, the
// keyboard shortcuts and the settings deletion.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hud_console.h"

namespace uptilt::test {
namespace {

void expect_rgba(const Json& got, std::vector<double> want) {
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i].get<double>(), want[i], kTol) << i;
}

const std::vector<double> kGreen{0.11, 0.66, 0, 1};
const std::vector<double> kSlate{0.21484375, 0.30078125, 0.38671875, 1};
const std::vector<double> kRed{0.66, 0.11, 0, 1};

const char* const kEyes[] = {"sbscam_left", "sbscam_right", "sbsgroundcam_left",
                             "sbsgroundcam_right"};

// ---- Set-up ----------------------------------------------------------------------------------

TEST(HudSetUp, AnEmptyStoreOpensInGroundViewMonoSelfLevelingLowRatesOneLap) {
  Hud h;
  EXPECT_TRUE(h.camera_on("CameraGround"));
  EXPECT_FALSE(h.camera_on("CameraFPV"));
  for (const char* eye : kEyes) EXPECT_FALSE(h.camera_on(eye)) << eye;
  EXPECT_FALSE(h.camera_on("tomkamera"));
  EXPECT_TRUE(h.listener_on("CameraGround"));
  EXPECT_FALSE(h.listener_on("CameraFPV"));
  EXPECT_EQ(h.text("stabilizertoggle"), "Self-Leveling is on");
  expect_rgba(h.tint("stabilizertoggle"), kGreen);
  EXPECT_EQ(h.send("field qav250 addforce armed3d")["value"], 1.0);
  EXPECT_EQ(h.text("ratestoggle"), "Low rates are on");
  expect_rgba(h.tint("ratestoggle"), kGreen);
  EXPECT_EQ(h.text("lapsbutton"), "1 lap");
  EXPECT_EQ(h.text("Pausbutton"), "Pause");
  EXPECT_EQ(h.hud("paus"), false);
  const Json s = h.state();
  EXPECT_EQ(s["listener_volume"], 0.5);
  EXPECT_EQ(s["time_scale"], 1.0);
  EXPECT_EQ(h.alpha("Canvas"), 0.0) << "the HUD opacity of a program start";
  EXPECT_EQ(h.hud("seed_input"), nullptr) << "no seed field outside the generated course";
  EXPECT_EQ(h.send("pref dump")["prefs"], Json::object()) << "set-up writes nothing";
}

TEST(HudSetUp, EveryButtonCallsTheHudWithItsIdentifier) {
  Hud h;
  const std::pair<const char*, const char*> buttons[] = {
      {"Camerabutton", "camera"},      {"stabilizertoggle", "stabtoggle"},
      {"ratestoggle", "rates"},        {"Pausbutton", "pause"},
      {"Resetbutton", "reset"},        {"Quitbutton", "quit"},
      {"Racebutton", "race"},          {"lapsbutton", "laps"},
      {"Randomizebutton", "randomize"}};
  for (const auto& [name, id] : buttons) {
    const Json b = h.component(name, "Button");
    EXPECT_EQ(b["id"], id) << name;
    EXPECT_EQ(b["target"], "Canvas") << name;
    EXPECT_FALSE(h.text(name).empty()) << name << " has a label";
  }
  EXPECT_EQ(h.send("get Randomizebutton")["active"], false) << "generated course only";
  EXPECT_EQ(h.send("get random_seed_input_field")["active"], false);
}

// ---- Views -------------------------------------------------------------------------------------

class CameraSwitch : public testing::TestWithParam<int> {};

TEST_P(CameraSwitch, TogglesTheViewAndTheListenerFollowsUnlessGroundSound) {
  const bool groundsound = GetParam() == 1;
  Hud h;
  h.set("groundsound", GetParam());
  h.click("Camerabutton");
  EXPECT_EQ(h.pref("aktivkamera"), 1);
  EXPECT_TRUE(h.camera_on("CameraFPV"));
  EXPECT_FALSE(h.camera_on("CameraGround"));
  EXPECT_EQ(h.listener_on("CameraGround"), groundsound);
  EXPECT_EQ(h.listener_on("CameraFPV"), !groundsound);
  h.click("Camerabutton");
  EXPECT_EQ(h.pref("aktivkamera"), 0);
  EXPECT_TRUE(h.camera_on("CameraGround"));
  EXPECT_FALSE(h.camera_on("CameraFPV"));
  EXPECT_TRUE(h.listener_on("CameraGround"));
  EXPECT_FALSE(h.listener_on("CameraFPV"));
}

INSTANTIATE_TEST_SUITE_P(GroundSound, CameraSwitch, testing::Values(0, 1));

TEST(CameraSwitchFrom, TheViewLastAppliedNotAFreshRead) {
  Hud h;
  h.set("aktivkamera", 1);  // written behind the HUD's back: the view shown is still ground
  h.click("Camerabutton");
  EXPECT_EQ(h.pref("aktivkamera"), 1);
  EXPECT_TRUE(h.camera_on("CameraFPV"));
}

struct Stereo {
  int sbs;
  int ipd;
  double left_x;
  double width;
  bool empty_camera;
};

void PrintTo(const Stereo& p, std::ostream* os) {
  *os << "sbs " << p.sbs << ", ipd " << p.ipd;
}

class StereoViews : public testing::TestWithParam<Stereo> {};

TEST_P(StereoViews, EyeViewportsAndTheEmptyCamera) {
  const Stereo p = GetParam();
  Hud h;
  h.set("sbs", p.sbs);
  h.set("sbs_ipd", p.ipd);
  h.load();
  for (const char* eye : {"sbscam_left", "sbsgroundcam_left"}) {
    const Json r = h.rect(eye);
    EXPECT_NEAR(r[0].get<double>(), p.left_x, kTol) << eye;
    EXPECT_NEAR(r[2].get<double>(), p.width, kTol) << eye;
    EXPECT_EQ(r[1], 0.0);
    EXPECT_EQ(r[3], 1.0);
  }
  for (const char* eye : {"sbscam_right", "sbsgroundcam_right"}) {
    const Json r = h.rect(eye);
    EXPECT_EQ(r[0], 0.5) << eye;
    EXPECT_NEAR(r[2].get<double>(), p.width, kTol) << eye;
  }
  EXPECT_EQ(h.camera_on("tomkamera"), p.empty_camera);

  const bool stereo = p.sbs == 1;
  EXPECT_EQ(h.camera_on("CameraGround"), !stereo);
  EXPECT_EQ(h.camera_on("sbsgroundcam_left"), stereo);
  EXPECT_EQ(h.camera_on("sbsgroundcam_right"), stereo);
  EXPECT_TRUE(h.listener_on("CameraGround"));
  h.click("Camerabutton");
  EXPECT_EQ(h.camera_on("CameraFPV"), !stereo);
  EXPECT_EQ(h.camera_on("sbscam_left"), stereo);
  EXPECT_EQ(h.camera_on("sbscam_right"), stereo);
  EXPECT_FALSE(h.camera_on("sbsgroundcam_left"));
  EXPECT_FALSE(h.camera_on("CameraGround"));
  EXPECT_TRUE(h.listener_on("CameraFPV"));
}

INSTANTIATE_TEST_SUITE_P(
    Ipd, StereoViews,
    testing::Values(Stereo{1, 100, 0, 0.5, false}, Stereo{1, 94, 0.015, 0.485, true},
                    Stereo{1, 95, 0.0125, 0.4875, false}, Stereo{0, 94, 0.015, 0.485, false}),
    [](const testing::TestParamInfo<Stereo>& p) {
      return std::string(p.param.sbs == 1 ? "stereo" : "mono") + std::to_string(p.param.ipd);
    });

// ---- Flight mode, rates, laps --------------------------------------------------------------

struct ModeStep {
  int stored;
  const char* label;
  const std::vector<double>* tint;
  double armed3d;
};
const ModeStep kSelfLeveling{0, "Self-Leveling is on", &kGreen, 1};
const ModeStep kAcro{1, "Acro Mode is on", &kSlate, 1};
const ModeStep k3d{2, "3D Mode is on", &kRed, 0};

struct ModeCycle {
  int keyboardinput;
  std::vector<ModeStep> clicks;
};

void PrintTo(const ModeCycle& p, std::ostream* os) {
  *os << "keyboardinput " << p.keyboardinput;
}

class FlightModeCycle : public testing::TestWithParam<ModeCycle> {};

TEST_P(FlightModeCycle, ClicksStepThroughTheModesAndKeyboardInputRefuses3D) {
  Hud h;
  h.set("keyboardinput", GetParam().keyboardinput);
  int n = 0;
  for (const ModeStep& want : GetParam().clicks) {
    SCOPED_TRACE("click " + std::to_string(++n));
    h.click("stabilizertoggle");
    EXPECT_EQ(h.pref("stabilizer"), want.stored);
    EXPECT_EQ(h.text("stabilizertoggle"), want.label);
    expect_rgba(h.tint("stabilizertoggle"), *want.tint);
    EXPECT_EQ(h.send("field qav250 addforce armed3d")["value"], want.armed3d);
  }
}

INSTANTIATE_TEST_SUITE_P(InputMethods, FlightModeCycle,
                         testing::Values(ModeCycle{1, {kAcro, k3d, kSelfLeveling, kAcro}},
                                         ModeCycle{0, {kAcro, k3d, kSelfLeveling}},
                                         ModeCycle{2,
                                                   {kAcro, kSelfLeveling, kAcro, kSelfLeveling}}),
                         [](const testing::TestParamInfo<ModeCycle>& p) {
                           return "keyboardinput" + std::to_string(p.param.keyboardinput);
                         });

TEST(FlightMode, AStored3DIsRewrittenWhenAKeyboardSceneOpensAndNegativesStay) {
  Hud h;
  h.set("keyboardinput", 2);
  h.set("stabilizer", 2);
  h.load();
  EXPECT_EQ(h.pref("stabilizer"), 0);
  EXPECT_EQ(h.text("stabilizertoggle"), "Self-Leveling is on");
  h.set("stabilizer", -1);
  h.click("stabilizertoggle");
  EXPECT_EQ(h.pref("stabilizer"), -1);
  h.set("stabilizer", 7);
  h.click("stabilizertoggle");
  EXPECT_EQ(h.pref("stabilizer"), 0) << "2 or more becomes 0";
}

TEST(Rates, ToggleBetweenLowAndHigh) {
  Hud h;
  h.click("ratestoggle");
  EXPECT_EQ(h.pref("rates"), 1);
  EXPECT_EQ(h.text("ratestoggle"), "High rates are on");
  expect_rgba(h.tint("ratestoggle"), kSlate);
  h.click("ratestoggle");
  EXPECT_EQ(h.pref("rates"), 0);
  EXPECT_EQ(h.text("ratestoggle"), "Low rates are on");
  expect_rgba(h.tint("ratestoggle"), kGreen);
  h.set("rates", 7);
  h.load();
  EXPECT_EQ(h.text("ratestoggle"), "High rates are on") << "any value but 0 is high";
  h.click("ratestoggle");
  EXPECT_EQ(h.pref("rates"), 0);
}

TEST(Laps, CycleOneThreeFiveAndOnlyWithoutARace) {
  struct Row {
    int before, after;
    const char* label;
  };
  const Row rows[] = {{1, 3, "3 laps"}, {3, 5, "5 laps"}, {5, 1, "1 lap"},  {2, 3, "3 laps"},
                      {9, 1, "1 lap"},  {4, 4, "4 laps"}, {0, 0, "0 laps"}, {-2, -2, "-2 laps"}};
  Hud h;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    h.set("laps", r.before);
    h.click("lapsbutton");
    EXPECT_EQ(h.pref("laps"), r.after);
    EXPECT_EQ(h.text("lapsbutton"), r.label);
  }
  for (int race : {1, 3}) {
    h.set("laps", 1);
    h.set("race", race);
    h.click("lapsbutton");
    EXPECT_EQ(h.pref("laps"), 1) << "race " << race;
  }
}

// ---- Race, pause, reset ----------------------------------------------------------------------

TEST(Race, StartReloadsInFpvViewAndAbortEmptiesTimerAndLamps) {
  Hud h;
  h.mark();
  h.click("Racebutton");
  EXPECT_TRUE(h.reloaded());
  EXPECT_EQ(h.pref("race"), 1);
  EXPECT_EQ(h.pref("aktivkamera"), 1);
  EXPECT_TRUE(h.camera_on("CameraFPV")) << "a race always starts in FPV view";
  EXPECT_FALSE(h.camera_on("CameraGround"));
  h.send("steps 40");
  EXPECT_EQ(h.text("Timer"), "Get ready");
  EXPECT_EQ(h.text("Racebutton"), "Abort Race");
  EXPECT_EQ(h.alpha("Lampa 2"), 1.0);
  h.mark();
  h.click("Racebutton");
  EXPECT_FALSE(h.reloaded()) << "an abort does not reload";
  EXPECT_EQ(h.pref("race"), 3);
  EXPECT_EQ(h.text("Timer"), "");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(h.alpha("Lampa " + std::to_string(k)), 0.0) << k;
  h.send("steps 1");
  EXPECT_EQ(h.pref("race"), 0) << "the flight model finished the abort";
  EXPECT_EQ(h.text("Racebutton"), "Timed Race");
}

TEST(Pause, StopsTimeAndSoundThenResetComesBackRunning) {
  Hud h;
  h.send("steps 400");  // the idle pointer hides the cursor
  ASSERT_EQ(h.state()["cursor_visible"], false);
  h.click("Pausbutton");
  Json s = h.state();
  EXPECT_EQ(s["time_scale"], 0.0);
  EXPECT_EQ(s["listener_volume"], 0.0);
  EXPECT_EQ(s["cursor_visible"], true);
  EXPECT_EQ(h.text("Pausbutton"), "Resume");
  EXPECT_EQ(h.send("frames 30")["fixed_steps"], 0);
  h.click("Pausbutton");
  s = h.state();
  EXPECT_EQ(s["time_scale"], 1.0);
  EXPECT_EQ(s["listener_volume"], 0.5);
  EXPECT_EQ(h.text("Pausbutton"), "Pause");

  h.click("Pausbutton");
  h.set("race", 1);
  h.set("soundvolume", 30);
  h.mark();
  h.click("Resetbutton");
  EXPECT_TRUE(h.reloaded());
  s = h.state();
  EXPECT_EQ(s["time_scale"], 1.0);
  EXPECT_NEAR(s["listener_volume"].get<double>(), 0.3, kTol);
  EXPECT_EQ(h.text("Pausbutton"), "Pause");
  EXPECT_EQ(h.hud("paus"), false);
  EXPECT_EQ(h.pref("race"), 0);
  EXPECT_GT(h.send("frames 3")["fixed_steps"], 0);
}

TEST(Quit, ReturnsToTheMenuWithoutARace) {
  Hud h;
  h.set("race", 1);
  h.click("Quitbutton");
  EXPECT_EQ(h.state()["index"], 0);
  EXPECT_EQ(h.pref("race"), 0);
}

// ---- Keyboard --------------------------------------------------------------------------------

TEST(Keys, CameraByCOrSpaceOnceAFrame) {
  Hud h;
  h.tap({"c"});
  EXPECT_EQ(h.pref("aktivkamera"), 1);
  h.tap({"space"});
  EXPECT_EQ(h.pref("aktivkamera"), 0);
  h.tap({"c", "space"});
  EXPECT_EQ(h.pref("aktivkamera"), 1) << "both in one frame switch once";
  EXPECT_TRUE(h.camera_on("CameraFPV"));
  h.send("frames 1");
  h.send("key c down");
  h.send("frames 5");
  EXPECT_EQ(h.pref("aktivkamera"), 0) << "a held key counts once";
}

TEST(Keys, FlightModeKeys) {
  struct Row {
    int keyboardinput;
    const char* key;
    int stored;
    const char* label;
  };
  const Row rows[] = {
      {1, "l", 1, "Acro Mode is on"},     {1, "l", 2, "3D Mode is on"},
      {1, "l", 0, "Self-Leveling is on"}, {1, "o", 2, "3D Mode is on"},
      {1, "i", 1, "Acro Mode is on"},     {1, "u", 0, "Self-Leveling is on"},
      {2, "o", 0, "Self-Leveling is on"}, {2, "i", 1, "Acro Mode is on"},
  };
  Hud h;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " with input " + std::to_string(r.keyboardinput));
    h.set("keyboardinput", r.keyboardinput);
    h.tap({r.key});
    EXPECT_EQ(h.pref("stabilizer"), r.stored);
    EXPECT_EQ(h.text("stabilizertoggle"), r.label);
  }
}

TEST(Keys, PauseRaceResetAndQuitKeys) {
  Hud h;
  h.tap({"p"});
  EXPECT_EQ(h.state()["time_scale"], 0.0);
  h.tap({"p"});
  EXPECT_EQ(h.state()["time_scale"], 1.0) << "P resumes";

  h.tap({"p"});
  h.mark();
  h.tap({"r"});
  EXPECT_TRUE(h.reloaded());
  EXPECT_EQ(h.state()["time_scale"], 1.0) << "R while paused reloads unpaused";

  h.mark();
  h.tap({"t"});
  EXPECT_TRUE(h.reloaded());
  EXPECT_EQ(h.pref("race"), 1);
  h.tap({"t"});
  EXPECT_EQ(h.pref("race"), 3);

  h.tap({"p"});
  h.tap({"escape"});
  const Json s = h.state();
  EXPECT_EQ(s["index"], 0) << "Escape while paused goes to the menu";
  EXPECT_EQ(h.pref("race"), 0);
}

TEST(Keys, VTwiceReturnsTheHudToItsOpacityWhichOutlivesAReload) {
  Hud h;
  h.send("setfield Canvas CanvasGroup alpha 0.25");
  h.tap({"v"});
  EXPECT_EQ(h.alpha("Canvas"), 0.75);
  EXPECT_EQ(h.hud("canvasalpha"), 0.75);
  h.tap({"v"});
  EXPECT_EQ(h.alpha("Canvas"), 0.25);
  h.tap({"v"});
  h.load();
  EXPECT_EQ(h.alpha("Canvas"), 0.75) << "the next scene opens at the chosen opacity";
}

TEST(Keys, TenF12PressesDeleteTheStoreAndTheEleventhDoesNothing) {
  Hud h;
  h.set("laps", 3);
  h.set("sbs_ipd", 90);
  h.load();
  for (int k = 1; k <= 9; ++k) h.tap({"f12"});
  EXPECT_EQ(h.pref("laps"), 3) << "nine are not enough";
  h.tap({"f12"});
  EXPECT_EQ(h.send("pref dump")["prefs"], Json::object());
  EXPECT_EQ(h.text("lapsbutton"), "3 laps") << "the scene keeps what it has read";
  h.set("laps", 5);
  h.tap({"f12"});
  EXPECT_EQ(h.pref("laps"), 5);
  h.load();
  for (int k = 1; k <= 9; ++k) h.tap({"f12"});
  EXPECT_EQ(h.pref("laps"), 5) << "the count starts again in a new scene";
  h.tap({"f12"});
  EXPECT_EQ(h.pref("laps"), nullptr);
}

TEST(Keys, SeedKeysDoNothingOutsideTheGeneratedCourse) {
  Hud h;
  h.tap({"g"});
  h.send("key return down");
  h.send("key enter down");
  h.send("frames 60");
  EXPECT_EQ(h.hud("randomcounter"), 0);
  EXPECT_EQ(h.pref("random_seed"), nullptr);
}

}  // namespace
}  // namespace uptilt::test
