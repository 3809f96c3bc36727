// `uptilt --headless --demo`: the built-in pilot races and prints one JSON line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game_process.h"

namespace uptilt::test {
namespace {

TEST(DemoLaunch, HeadlessRaceEndsWithOneJsonLine) {
  const RunResult r = run_game({"--headless", "--demo", "--scene", "8", "--laps", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  const Json result = Json::parse(r.out);
  EXPECT_EQ(result["finished"], true);
  EXPECT_EQ(result["gates"], 16);
  EXPECT_EQ(result["crashes"], 0);
  EXPECT_GT(result["time"].get<double>(), 5);
}

TEST(DemoLaunch, TheSeedChoosesTheGeneratedCourse) {
  const RunResult a = run_game({"--headless", "--demo", "--seed", "1"});
  const RunResult b = run_game({"--headless", "--demo", "--seed", "2"});
  EXPECT_EQ(a.status, 0);
  const Json ja = Json::parse(a.out);
  const Json jb = Json::parse(b.out);
  EXPECT_EQ(ja["finished"], true);
  EXPECT_NE(ja["time"], jb["time"]);
  // The same seed flies the same race, to the hundredth.
  EXPECT_EQ(run_game({"--headless", "--demo", "--seed", "1"}).out, a.out);
}

TEST(DemoLaunch, APreferenceFileGivenKeepsItsSettings) {
  const auto path = std::filesystem::temp_directory_path() / "uptilt_demo_prefs";
  std::filesystem::remove(path);
  {
    GameProcess game({"--headless", "--prefs", path.string()});
    game.send("pref set mass 70");
    game.send("quit");
    EXPECT_EQ(game.finish(), 0);
  }
  std::ifstream before_file(path);
  const std::string before((std::istreambuf_iterator<char>(before_file)), {});
  const RunResult r = run_game({"--headless", "--demo", "--scene", "8", "--prefs", path.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream after_file(path);
  const std::string after((std::istreambuf_iterator<char>(after_file)), {});
  EXPECT_EQ(after, before);
  EXPECT_NE(after.find("mass"), std::string::npos);
  std::filesystem::remove(path);
}

TEST(DemoLaunch, ACourseThatCannotBeRacedFailsWithAReason) {
  const RunResult r = run_game({"--headless", "--demo", "--scene", "0"});
  EXPECT_EQ(r.status, 1);
  const Json result = Json::parse(r.out);
  EXPECT_EQ(result["finished"], false);
  EXPECT_TRUE(result.contains("error"));
}

TEST(DemoLaunch, WrongDemoOptionsGetOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "5"}, {"--demo", "--laps", "0"}, {"--demo", "--seed", "x"}, {"--laps", "3"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult r = run_game(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(DemoConsole, StartHandsTheSticksToThePilotAndStopGivesThemBack) {
  GameProcess game({"--headless"});
  game.send("pref set mass 70");  // a setting of the player's, kept
  const Json before = game.send("pref dump")["prefs"];
  EXPECT_EQ(game.send("call DemoPilot start 8")["ok"], true);
  EXPECT_EQ(game.send("scene")["index"], 8);
  EXPECT_EQ(game.send("pref get keyboardinput")["value"], 0);  // the virtual controller
  game.send("frames 600");  // 10 s: the lights, then the first gates
  EXPECT_GE(game.send("field qav250 addforce currentgate")["value"].get<int>(), 2);
  EXPECT_EQ(game.send("call DemoPilot stop")["ok"], true);
  EXPECT_EQ(game.send("pref dump")["prefs"], before);
  EXPECT_EQ(game.send("call DemoPilot start")["ok"], false);  // no scene given
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace uptilt::test
