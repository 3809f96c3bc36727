// The tester's reproducers against the real executable: none may crash the game, make the
// quad's state non-finite or cost the player a stored setting.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_process.h"

namespace uptilt::test {
namespace {

namespace fs = std::filesystem;

bool finite_numbers(const Json& v) {
  if (v.is_array()) {
    for (const Json& e : v)
      if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    return true;
  }
  return v.is_number() && std::isfinite(v.get<double>());
}

struct Reproducer {
  const char* name;
  std::vector<std::string> lines;  // each must be answered; replies are not checked
  int steps;
};
void PrintTo(const Reproducer& c, std::ostream* os) {
  *os << c.name;
}

class Meadow : public testing::TestWithParam<Reproducer> {};

TEST_P(Meadow, TheGameAnswersAndTheQuadStaysFinite) {
  GameProcess game{{"--headless", "--scene", "8"}};
  for (const std::string& line : GetParam().lines) ASSERT_TRUE(game.send(line).is_object()) << line;
  for (int k = 0; k < GetParam().steps; k += 10) {
    ASSERT_EQ(game.send("steps 10")["ok"], true) << "step " << k;
    const Json quad = game.send("get qav250");
    ASSERT_EQ(quad["ok"], true);
    const Json& body = quad["components"]["Rigidbody"];
    ASSERT_TRUE(finite_numbers(quad["position"])) << quad["position"] << " at step " << k;
    ASSERT_TRUE(finite_numbers(body["velocity"])) << body["velocity"] << " at step " << k;
    ASSERT_TRUE(finite_numbers(body["angular_velocity"])) << " at step " << k;
    ASSERT_TRUE(finite_numbers(quad["components"]["addforce"]["throttle"])) << " at step " << k;
  }
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0) << game.error_output();
}

INSTANTIATE_TEST_SUITE_P(
    Issue, Meadow,
    testing::Values(
        Reproducer{"hundred_gates_abort",
                   {"setfield qav250 addforce numgates 100", "pref set race 3"},
                   10},
        Reproducer{"rates_int_max", {"pref set rates 2147483647"}, 100},
        Reproducer{"drag_minus_100_full_throttle",
                   {"pref set drag -10000", "pref set keyboardinput 2", "load 8", "key w down"},
                   200},
        Reproducer{"superexpo_100_acro",
                   {"pref set superexpo 100", "pref set stabilizer 1", "pref set keyboardinput 2",
                    "load 8", "axis RightVertical 1", "axis LeftHorizontal -1"},
                   100},
        Reproducer{"rightvert_scale_0",
                   {"pref set keyboardinput 0", "pref set rightvert_multiplicera 0",
                    "joystick connected", "load 8"},
                   100},
        Reproducer{"mass_nan_by_setfield", {"setfield qav250 Rigidbody mass nan"}, 100},
        Reproducer{"keyboard_axis_3_4e38",
                   {"pref set keyboardinput 2", "load 8", "axis RightVertical 3.4e38",
                    "axis RightHorizontal 3.4e38"},
                   100},
        Reproducer{"mass_0_full_throttle",
                   {"pref set mass 0", "pref set keyboardinput 2", "load 8", "key w down"},
                   300}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MeadowSettings, AStoredMassOfZeroFliesWithTheLeastStorableMass) {
  GameProcess game{{"--headless", "--scene", "8"}};
  game.send("pref set mass 0");
  ASSERT_EQ(game.send("load 8")["ok"], true);
  const Json quad = game.send("get qav250");
  EXPECT_EQ(quad["components"]["Rigidbody"]["mass"], 0.01) << "not 1e-6 kg";
  EXPECT_EQ(quad["components"]["addforce"]["mass"], 0.0) << "the field shows what is stored";
}

TEST(MeadowFailsafe, UnpluggingTheControllerCutsTheThrottleAndTheQuadFalls) {
  GameProcess game{{"--headless", "--scene", "8"}};
  game.send("pref set keyboardinput 0");
  game.send("joystick connected");
  game.send("axis joyaxis02 1");  // throttle at the bottom
  ASSERT_EQ(game.send("load 8")["ok"], true);
  game.send("steps 30");
  game.send("axis joyaxis02 -1");  // full
  game.send("steps 50");
  const double climbed = game.send("get qav250")["position"][1].get<double>();
  EXPECT_GT(climbed, 3.0);
  game.send("joystick disconnected");
  game.send("steps 20");
  EXPECT_EQ(game.send("field qav250 addforce throttle")["value"], 0.0);
  game.send("steps 30");
  const Json quad = game.send("get qav250");
  EXPECT_LT(quad["components"]["Rigidbody"]["velocity"][1].get<double>(), 0.0) << "falling";
  // Plugged back in with the stick still at full: nothing until it moves.
  game.send("joystick connected");
  game.send("steps 40");
  EXPECT_EQ(game.send("field qav250 addforce throttle")["value"], 0.0);
}

struct HostileFile {
  const char* name;
  std::string text;
};
// The file texts are long; a failure names the case.
void PrintTo(const HostileFile& c, std::ostream* os) {
  *os << c.name;
}

// An asset folder of one good scene and one hostile one.
struct HostileAssets : testing::TestWithParam<HostileFile> {
  fs::path dir = fs::temp_directory_path() / ("uptilt_hostile_" + std::to_string(::getpid()));
  HostileAssets() {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    std::ofstream(dir / "scenes" / "00_good.json") << R"({"objects": [{"name": "keeper"}]})";
    std::ofstream(dir / "scenes" / "01_bad.json") << GetParam().text;
  }
  ~HostileAssets() override { fs::remove_all(dir); }
};

std::string deep_children(int levels) {
  std::string text = R"({"objects": [)";
  for (int k = 0; k < levels; ++k) text += R"({"name": "n", "children": [)";
  for (int k = 0; k < levels; ++k) text += "]}";
  return text + "]}";
}

TEST_P(HostileAssets, AtStartOneLineOfErrorAndALoadLaterKeepsTheGameRunning) {
  const RunResult start =
      run_game({"--headless", "--assets", dir.string(), "--scene", "1"}, "quit\n");
  EXPECT_EQ(start.status, 1) << start.err;
  EXPECT_NE(start.err.find("01_bad.json"), std::string::npos) << start.err;
  EXPECT_EQ(std::count(start.err.begin(), start.err.end(), '\n'), 1) << start.err;

  // The same file loaded from a running game, as a reload in the window game would.
  GameProcess game{{"--headless", "--assets", dir.string()}};
  const Json reply = game.send("load 1");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply["error"].get<std::string>().find("01_bad.json"), std::string::npos) << reply;
  EXPECT_EQ(game.send("get keeper")["ok"], true);
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Issue, HostileAssets,
    testing::Values(
        HostileFile{"beyond_double",
                    std::string(R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})")},
        HostileFile{"name_is_a_number", std::string(R"({"objects": [{"name": 5}]})")},
        HostileFile{"nested_10000_deep", deep_children(10000)},
        HostileFile{
            "terrain_resolution_100000",
            std::string(
                R"({"objects": [{"name": "Terrain", "components": [{"type": "Terrain", "resolution": 100000}]}]})")}),
    [](const auto& test) { return std::string(test.param.name); });

class StoreFile : public testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("uptilt_store_" + std::to_string(::getpid()));
  fs::path file = dir / "prefs";
  StoreFile() { fs::create_directories(dir); }
  ~StoreFile() override { fs::remove_all(dir); }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StoreFile, AFileSizeLimitDuringAFlushIsAnErrorAndTheOldFileStays) {
  { std::ofstream(file) << "uptilt-prefs 1\nrates=1\nend 1\n"; }
  std::ostringstream input;
  for (int k = 0; k < 3000; ++k) input << "pref set key number " << k << " " << k << "\n";
  input << "pref flush\nquit\n";
  const std::string in_path = (dir / "input").string();
  std::ofstream(in_path) << input.str();
  const std::string out_path = (dir / "out").string();
  // About 34 KB against a limit of 20 KB, as the tester ran it.
  const std::string command = "ulimit -f 20; exec '" + game_path() + "' --headless --prefs '" +
                              file.string() + "' <'" + in_path + "' >/dev/null 2>'" + out_path +
                              "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal";
  EXPECT_EQ(WEXITSTATUS(raw), 1) << "the end-of-run flush failed and says so";
  std::ifstream out(out_path);
  std::string all((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("File too large"), std::string::npos) << all;
  fs::remove(in_path);
  fs::remove(out_path);
  EXPECT_EQ(listing(), std::vector<std::string>{"prefs"}) << "no temporary file left";
  std::ifstream kept(file);
  std::string old((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(old, "uptilt-prefs 1\nrates=1\nend 1\n");
}

TEST_F(StoreFile, AFileThatCannotBeReadSurvivesTheFlushAtQuit) {
  // A link loop: open fails for root too, while a rename over it would succeed.
  fs::create_symlink(dir / "loop", file);
  fs::create_symlink(file, dir / "loop");
  const RunResult run = run_game({"--headless", "--prefs", file.string()}, "pref set rates 1\n");
  EXPECT_NE(run.err.find("will not be saved"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("left as it is"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), dir / "loop");
}

}  // namespace
}  // namespace uptilt::test
