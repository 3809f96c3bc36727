// The executable's launch options and start-up, as a player or a script meets them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_process.h"

namespace uptilt::test {
namespace {

TEST(Launch, HelpListsTheOptions) {
  const RunResult r = run_game({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--scene", "--prefs", "--headless", "--frame-time", "--width", "--fullscreen", "--console"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  EXPECT_NE(r.out.find("0 main menu"), std::string::npos) << "the build indices";
  EXPECT_NE(r.out.find("8 meadow"), std::string::npos);
}

TEST(Launch, WrongOptionsGetOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--scene"}, {"--scene", "x"}, {"--frame-time", "0"}, {"--width", "-5"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    const RunResult r = run_game(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(Launch, HeadlessStartsAtTheMainMenuWithAnEmptyStore) {
  GameProcess game({"--headless"});
  const Json scene = game.send("scene");
  EXPECT_EQ(scene["ok"], true);
  EXPECT_EQ(scene["index"], 0);
  EXPECT_EQ(scene["frame"], 0);
  // The menu's set-up resets the race and stores the quality and the slider's volume.
  EXPECT_EQ(game.send("pref dump")["prefs"],
            (Json{{"quality", 0}, {"race", 0}, {"soundvolume", 50}}));
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0);
}

TEST(Launch, ABrokenStartSceneIsReportedAndNotRun) {
  const auto dir = std::filesystem::temp_directory_path() / "uptilt_broken_assets";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "00_menu.json")
      << R"({"objects": [{"name": "Camera", "components": [{"type": "Camera", "fov": "wide"}]}]})";
  const RunResult r = run_game({"--headless", "--assets", dir.string()}, "scene\n");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty()) << "no console for a half-built scene";
  EXPECT_NE(
      r.err.find("scenes/00_menu.json: object \"Camera\": component \"Camera\": field \"fov\""),
      std::string::npos)
      << r.err;
}

TEST(Launch, PrefsFileIsReadAndWrittenAtTheEnd) {
  const auto path = std::filesystem::temp_directory_path() / "uptilt_launch_prefs" / "prefs";
  std::filesystem::remove_all(path.parent_path());
  {
    GameProcess game({"--headless", "--prefs", path.string()});
    EXPECT_EQ(game.send("pref set throttlerate 4200")["ok"], true);
    EXPECT_EQ(game.send("pref set odd key = with spaces 7")["ok"], true);
    game.send("quit");
    EXPECT_EQ(game.finish(), 0);
  }
  GameProcess again({"--headless", "--prefs", path.string()});
  EXPECT_EQ(again.send("pref get throttlerate")["value"], 4200);
  EXPECT_EQ(again.send("pref get odd key = with spaces")["value"], 7);
  EXPECT_EQ(again.send("pref get never written")["value"], nullptr);
  again.finish();
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace uptilt::test
