// The executable's launch options and start-up, as a player or a script meets them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "game_process.h"

namespace uptilt::test {
namespace {

// Every option the game takes, with a value where it needs one (and the option it goes with).
const std::vector<std::vector<std::string>> kOptions = {{"--scene", "8"},
                                                        {"--prefs", "/tmp/p"},
                                                        {"--width", "800"},
                                                        {"--height", "600"},
                                                        {"--fullscreen"},
                                                        {"--console"},
                                                        {"--headless"},
                                                        {"--frame-time", "0.02"},
                                                        {"--assets", "a"},
                                                        {"--verbose"},
                                                        {"--version"},
                                                        {"--help"},
                                                        {"--demo"},
                                                        {"--seed", "5", "--demo"},
                                                        {"--laps", "3", "--demo"},
                                                        {"--replay", "r"},
                                                        {"--data", "d"},
                                                        {"--code", "c"}};

TEST(Launch, HelpListsEveryOptionSceneFileAndKey) {
  const RunResult r = run_game({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty()) << r.err;
  const std::string& help = r.out;
  std::set<std::string> known;
  for (const auto& option : kOptions) {
    known.insert(option[0]);
    EXPECT_NE(help.find("  " + option[0] + " "), std::string::npos) << option[0];
  }
  // And no option in the text that the game does not take.
  const std::regex mentioned("--[a-z-]+");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), mentioned);
       it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(known.count(it->str())) << it->str() << " is in --help but not in kOptions";
  // And the game takes each of them (--version ends the run once the options are read).
  for (auto args : kOptions) {
    args.push_back("--version");
    EXPECT_EQ(run_game(args).status, 0) << args[0];
  }

  const std::vector<std::pair<int, std::string>> scenes = {
      {0, "main menu"},   {1, "axis assignment"},
      {2, "settings"},    {3, "calibration"},
      {6, "desert"},      {7, "island"},
      {8, "meadow"},      {9, "playground"},
      {11, "two towers"}, {12, "generated course"},
      {13, "car park"}};
  for (const auto& [index, name] : scenes)
    EXPECT_TRUE(
        std::regex_search(help, std::regex("\\n +" + std::to_string(index) + "  " + name + "\\n")))
        << index << " " << name;
  for (const char* text : {"$XDG_CONFIG_HOME/uptilt/prefs", "$XDG_DATA_HOME/uptilt/"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  for (const char* key : {"W, S", "C or Space", "L", "T", "P", "R", "V", "Escape"})
    EXPECT_NE(help.find("\n  " + std::string(key) + " "), std::string::npos) << key;
}

TEST(Launch, VersionIsOneLine) {
  const RunResult r = run_game({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("uptilt [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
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
  EXPECT_EQ(game.error_output(), "") << "a normal start prints nothing";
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

// The game knows no path of the machine it was built on: a copy of it with nothing beside it
// finds no scenes and says where it looked, and the same copy with its assets beside it plays.
TEST(Launch, AssetsAreFoundBesideTheProgramOnly) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("uptilt_lone_game_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "games");
  const auto copy = dir / "games" / "uptilt";
  std::filesystem::copy_file(game_path(), copy);
  const std::string command = "'" + copy.string() + "' --headless";

  std::string err;
  int status = std::system((command + " </dev/null 2>'" + (dir / "err").string() + "'").c_str());
  {
    std::ifstream in(dir / "err");
    std::getline(in, err);
  }
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(err.find("scenes are missing"), std::string::npos) << err;
  EXPECT_NE(err.find((dir / "share/games/uptilt/assets").string()), std::string::npos) << err;
  EXPECT_NE(err.find("--assets"), std::string::npos) << err;

  std::filesystem::create_directories(dir / "share/games/uptilt");
  std::filesystem::create_directory_symlink(UPTILT_SOURCE_ASSETS,
                                            dir / "share/games/uptilt/assets");
  status = std::system(("echo 'load 8' | " + command + " >/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::filesystem::remove_all(dir);
}

// A player's start in a window on a machine without sound: ALSA gets a configuration with no
// device at all, so ALSA and OpenAL have plenty to say while the game looks for one.
class QuietStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
    dir_ =
        std::filesystem::temp_directory_path() / ("uptilt_quiet_start_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "alsa.conf") << "# no devices\n";
    setenv("ALSA_CONFIG_PATH", (dir_ / "alsa.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    // The GL and X libraries' start-up allocations have no name to suppress them by (as in
    // tests/window); a sanitized game would report them at its end.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }
  void TearDown() override {
    unsetenv("ALSA_CONFIG_PATH");
    unsetenv("ALSOFT_DRIVERS");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  RunResult start(std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--console", "--width", "640", "--height", "360", "--prefs", (dir_ / "prefs").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_game(args, "frames 3\nload 8\nframes 3\nlog\nquit\n");
  }

  std::filesystem::path dir_;
};

TEST_F(QuietStart, NothingReachesTheTerminalAndTheLogSaysOnceThatThereIsNoSound) {
  const RunResult r = start({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "") << "a normal start prints nothing";
  std::istringstream replies(r.out);
  std::vector<Json> lines;
  for (std::string line; std::getline(replies, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[1]["name"], "meadow") << "the game plays on without sound";
  int audio_lines = 0;
  for (const auto& line : lines[3]["lines"])
    if (line.get<std::string>().starts_with("audio:")) {
      ++audio_lines;
      EXPECT_EQ(line, "audio: no sound device; playing silently");
    }
  EXPECT_EQ(audio_lines, 1) << lines[3].dump();
}

TEST_F(QuietStart, VerboseShowsTheLibrariesAndTheLog) {
  const RunResult r = start({"--verbose"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("ALSA lib"), std::string::npos) << "the quiet start has something to hide:\n"
                                                       << r.err;
  EXPECT_NE(r.err.find("uptilt: audio: no sound device; playing silently\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("uptilt: window: GL "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace uptilt::test
