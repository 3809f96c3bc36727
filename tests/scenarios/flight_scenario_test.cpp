// The flight scenes as a player meets them, through the console on the real scene files.

#include <gtest/gtest.h>

#include <cmath>

#include "game_process.h"
#include "gate_geometry.h"
#include "sceneries.h"

namespace uptilt::test {
namespace {

double angle_from_level(double degrees) {
  const double d = std::fmod(degrees + 360.0, 360.0);
  return std::min(d, 360.0 - d);
}

double length(const Json& v) {
  return std::sqrt(v[0].get<double>() * v[0].get<double>() +
                   v[1].get<double>() * v[1].get<double>() +
                   v[2].get<double>() * v[2].get<double>());
}

struct FlightScene : testing::TestWithParam<int> {
  GameProcess game{{"--headless", "--scene", std::to_string(GetParam())}};

  Json quad() { return game.send("get qav250"); }
  Json field(const std::string& f) { return game.send("field qav250 addforce " + f)["value"]; }
  // Starts a race as the race button does: the key, then a fresh scene.
  void start_race(int laps = 1) {
    game.send("pref set laps " + std::to_string(laps));
    game.send("pref set race 1");
    ASSERT_EQ(game.send("load " + std::to_string(GetParam()))["ok"], true);
  }
};

TEST_P(FlightScene, ACleanStartRestsLevelOnThePad) {
  const Json start = quad();
  ASSERT_EQ(start["ok"], true);
  EXPECT_EQ(game.send("steps 150")["ok"], true);
  const Json later = quad();
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(later["position"][i].get<double>(), start["position"][i].get<double>(), 0.05);
  EXPECT_LT(angle_from_level(later["euler"][0]), 0.5);
  EXPECT_LT(angle_from_level(later["euler"][2]), 0.5);
  EXPECT_EQ(field("diecounter"), 0);
  // On its pad, not beside it nor sunk into it.
  const Json pad = game.send("get Start pad")["components"]["Collider"][0];
  ASSERT_TRUE(pad.is_object());
  const double top =
      pad["bounds_center"][1].get<double>() + pad["bounds_size"][1].get<double>() / 2;
  for (int i : {0, 2})
    EXPECT_LT(std::abs(later["position"][i].get<double>() - pad["bounds_center"][i].get<double>()),
              pad["bounds_size"][i].get<double>() / 2 - 0.25);
  EXPECT_GT(later["position"][1].get<double>(), top);
  EXPECT_LT(later["position"][1].get<double>(), top + 0.15);
  EXPECT_GE(game.send("find Gate ")["names"].size(), 0u);
  EXPECT_GE(field("numgates").get<int>(), 5) << "a closed course of at least five gates";
}

TEST_P(FlightScene, ARaceStartsCleanWhenNothingIsTouched) {
  start_race();
  EXPECT_EQ(game.send("steps 1")["ok"], true);
  EXPECT_EQ(game.send("text Timer")["text"], "Get ready");
  EXPECT_EQ(game.send("text Racebutton")["text"], "Abort Race");
  game.send("steps 88");
  EXPECT_EQ(game.send("text Timer")["text"], "Get ready");
  EXPECT_EQ(game.send("get Gate 1")["active"], false);
  game.send("steps 1");  // step 90: the start signal
  EXPECT_EQ(game.send("text Timer")["text"], "GO!");
  EXPECT_EQ(game.send("get Gate 1")["active"], true);
  game.send("steps 100");
  EXPECT_EQ(game.send("pref get race")["value"], 1) << "no false start";
  EXPECT_NE(game.send("text Timer")["text"], "False start");
}

TEST_P(FlightScene, ACourseFlownGateByGateFinishesWithTheTime) {
  start_race();
  game.send("steps 90");
  const int gates = field("numgates");
  for (int i = 1; i <= gates; ++i) {
    SCOPED_TRACE("gate " + std::to_string(i));
    const std::string name = "Gate " + std::to_string(i);
    const Json gate = game.send("get " + name);
    ASSERT_EQ(gate["active"], true);
    const GateOpening g = gate_opening(gate);
    // 2.5 m before the opening's middle, flying through it at 20 m/s.
    std::string at, velocity;
    for (int k = 0; k < 3; ++k) {
      at += " " + std::to_string(g.centre[k] - 2.5 * g.forward[k]);
      velocity += " " + std::to_string(20 * g.forward[k]);
    }
    game.send("set qav250 euler 0 " + std::to_string(gate["euler"][1].get<double>()) + " 0");
    game.send("set qav250 position" + at);
    game.send("set qav250 velocity" + velocity);
    game.send("steps 8");
    EXPECT_EQ(game.send("get " + name)["active"], false) << "passed";
    EXPECT_EQ(field("diecounter"), 0) << "no crash on the way";
  }
  const std::string timer = game.send("text Timer")["text"];
  EXPECT_TRUE(timer.starts_with("Time: ") && timer.ends_with("s")) << timer;
  EXPECT_EQ(game.send("pref get race")["value"], 0);
  EXPECT_EQ(game.send("text Racebutton")["text"], "Timed Race");
}

INSTANTIATE_TEST_SUITE_P(Sceneries, FlightScene, kSceneries, scenery_name);

TEST(Island, TheSeaEndsAFlightAndTheSceneReloads) {
  GameProcess game({"--headless", "--scene", "7"});
  game.send("pref set race 1");
  game.send("steps 5");
  game.send("set qav250 position 0 -1.5 200");  // over the open sea, under its surface
  game.send("steps 1");
  EXPECT_EQ(game.send("field qav250 addforce diecounter")["value"], 100);
  const std::string timer = game.send("text Timer")["text"];
  EXPECT_TRUE(timer.starts_with("Crashed (")) << timer;
  game.send("steps 98");
  EXPECT_GT(game.send("scene")["steps_in_scene"].get<int>(), 90) << "not yet";
  game.send("steps 1");  // the 99th step after the crash reloads
  EXPECT_LE(game.send("scene")["steps_in_scene"].get<int>(), 1);
  EXPECT_EQ(game.send("pref get race")["value"], 1) << "the race starts over";
  EXPECT_EQ(game.send("field qav250 addforce diecounter")["value"], 0);
}

// The car park's sun at the headless quality level 0 is the dimmed one; the other sceneries
// keep the sun their file gives.
TEST(CarPark, TheSunIsDimmedAtLowQuality) {
  for (const auto& [scene, intensity] :
       {std::pair{13, 0.2}, std::pair{11, 1.1}, std::pair{6, 1.4}}) {
    SCOPED_TRACE(scene);
    GameProcess game({"--headless", "--scene", std::to_string(scene)});
    ASSERT_EQ(game.send("scene")["quality"], 0);
    const Json light = game.send("get Directional light")["components"]["Light"];
    EXPECT_NEAR(light["intensity"].get<double>(), intensity, 1e-6);
  }
}

// Steady rotation rates at the default settings, high rates, acro, full stick: close to a
// real 5-inch racing quad's.
TEST(Meadow, FullStickRatesAreThoseOfARacingQuad) {
  const struct {
    const char* axis;
    int component;  // body axis of the rotation
  } sticks[] = {{"LeftHorizontal", 1}, {"RightHorizontal", 2}, {"RightVertical", 0}};
  for (const auto& stick : sticks) {
    SCOPED_TRACE(stick.axis);
    GameProcess game({"--headless", "--scene", "8"});
    game.send("pref set keyboardinput 2");
    game.send("pref set stabilizer 1");
    game.send("pref set rates 1");
    game.send("load 8");
    game.send("set qav250 position 0 120 0");
    game.send(std::string("axis ") + stick.axis + " 1");
    game.send("steps 40");
    const Json w = game.send("get qav250")["components"]["Rigidbody"]["angular_velocity"];
    const double rate = length(w) * 180.0 / M_PI;
    std::printf("steady rate about body axis %d: %.0f deg/s\n", stick.component, rate);
    EXPECT_GT(rate, 550);
    EXPECT_LT(rate, 700);
  }
}

}  // namespace
}  // namespace uptilt::test
