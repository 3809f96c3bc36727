// A console script against the fixture scene through the real executable: what a player
// would see after a box falls onto the terrain, and edits made through the console.

#include <gtest/gtest.h>

#include "game_process.h"

namespace uptilt::test {
namespace {

struct FixtureGame : testing::Test {
  GameProcess game{{"--headless", "--assets", fixture_assets()}};
};

TEST_F(FixtureGame, ABoxFallsAndSettlesOnTheTerrain) {
  EXPECT_EQ(game.send("scene")["name"], "fixture");
  const Json before = game.send("get Box");
  EXPECT_EQ(before["position"][1], 5.0);
  EXPECT_EQ(game.send("frames 120")["fixed_steps"], 100);
  const Json after = game.send("get Box");
  const double y = after["position"][1];
  EXPECT_NEAR(y, 0.5, 0.05) << "resting on the flat terrain at height 0";
  const Json v = after["components"]["Rigidbody"]["velocity"];
  EXPECT_NEAR(v[1].get<double>(), 0.0, 0.05);
  const Json scene = game.send("scene");
  EXPECT_EQ(scene["frame"], 120);
  EXPECT_EQ(scene["fixed_steps"], 100);
  EXPECT_NEAR(scene["time"].get<double>(), 2.0, 1e-5);
}

TEST_F(FixtureGame, EditsThroughTheConsoleAndAReload) {
  EXPECT_EQ(game.send("setfield Timer Text text GO!")["ok"], true);
  EXPECT_EQ(game.send("text Timer")["text"], "GO!");
  EXPECT_EQ(game.send("set Box position 3 8 3")["ok"], true);
  EXPECT_EQ(game.send("frames 1")["ok"], true);
  EXPECT_EQ(game.send("find Gat")["names"], Json::parse(R"(["Gate 1"])"));
  game.send_silent("# comments and blank lines get no reply");
  game.send_silent("");
  EXPECT_EQ(game.send("pref set race 1")["ok"], true);
  // A reload builds the scene afresh; the store carries over.
  EXPECT_EQ(game.send("load 0")["ok"], true);
  EXPECT_EQ(game.send("text Timer")["text"], "Get ready");
  EXPECT_EQ(game.send("get Box")["position"][1], 5.0);
  EXPECT_EQ(game.send("pref get race")["value"], 1);
  EXPECT_EQ(game.send("scene")["steps_in_scene"], 0);
  const Json bad = game.send("load 5");
  EXPECT_EQ(bad["ok"], false);
  EXPECT_EQ(game.send("scene")["index"], 0);
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace uptilt::test
