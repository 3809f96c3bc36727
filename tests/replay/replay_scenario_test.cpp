// Recording and replay through the real executable: a scripted flight in the generated course
// replayed in other processes, personal bests kept and replaced, the ghost flying the best.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_process.h"
#include "temp_dir.h"

namespace uptilt::test {
namespace {

namespace fs = std::filesystem;

// A minute of keyboard flying over the generated course: throttle, pitch, roll and yaw in
// changing mixes, with a tap, a held joystick axis, pointer moves and a change of frame time.
void fly_sixty_seconds(GameProcess& game) {
  const char* script[] = {"key w down",
                          "steps 150",
                          "key w up",
                          "key up down",
                          "key d down",
                          "steps 400",
                          "key d up",
                          "tap v",
                          "key right down",
                          "steps 150",
                          "key up up",
                          "key right up",
                          "pointer 200 300",
                          "key s down",
                          "steps 20",
                          "key s up",
                          "key w down",
                          "steps 30",
                          "key w up",
                          "steps 50",
                          "key s up",
                          "axis joyaxis02 0.4",
                          "key a down",
                          "key left down",
                          "steps 300",
                          "key a up",
                          "key left up",
                          "key down down",
                          "pointer 640 360",
                          "button down",
                          "steps 300",
                          "button up",
                          "key down up",
                          "key w down",
                          "frame_time 0.021",
                          "steps 400",
                          "frame_time 0.0166667",
                          "key w up",
                          "key d down",
                          "steps 400",
                          "key d up",
                          "key up down",
                          "steps 500",
                          "key up up",
                          "steps 470"};
  for (const char* line : script) ASSERT_EQ(game.send(line)["ok"], true) << line;
}

Json replay(const fs::path& file) {
  const RunResult r = run_game({"--headless", "--replay", file.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  return Json::parse(r.out);
}

TEST(Replay, SixtySecondsInTheGeneratedCourseReplayStepForStepInOtherProcesses) {
  TempDir dir;
  const fs::path file = dir.path / "flight.uptilt-replay";
  GameProcess game({"--headless"});
  game.send("pref set keyboardinput 2");
  ASSERT_EQ(game.send("load 12")["ok"], true);
  fly_sixty_seconds(game);
  const Json scene = game.send("scene");
  ASSERT_GE(scene["steps_in_scene"].get<int>(), 3000) << "a minute of flight";
  const Json quad = game.send("get qav250");
  ASSERT_EQ(game.send("call Replay save " + file.string())["ok"], true);

  const Json first = replay(file);
  EXPECT_EQ(first["matches_recording"], true) << first.dump();
  EXPECT_EQ(first["diverged_at_step"], -1);
  EXPECT_EQ(first["steps"], scene["steps_in_scene"]);
  // The console prints nine digits, enough to give back every bit of a float.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(first["quad"]["position"][i].get<float>(), quad["position"][i].get<float>());
  const Json second = replay(file);
  EXPECT_EQ(second, first) << "two processes replaying the same file agree";
}

TEST(Replay, AFlightRepeatedAfterAReloadRetracesTheSameSteps) {
  TempDir dir;
  GameProcess game({"--headless"});
  game.send("pref set keyboardinput 2");
  for (const char* name : {"a", "b"}) {
    ASSERT_EQ(game.send("load 12")["ok"], true);
    for (const char* line : {"key w down", "steps 70", "key w up", "key up down", "steps 200",
                             "key up up", "key right down", "steps 100", "key right up",
                             "steps 100"})  // the keyboard axes back at rest before the reload
      game.send(line);
    game.send("call Replay save " + (dir.path / name).string());
  }
  const Json a = replay(dir.path / "a"), b = replay(dir.path / "b");
  EXPECT_EQ(a["matches_recording"], true);
  EXPECT_EQ(b["matches_recording"], true);
  EXPECT_EQ(a["pose_hash"], b["pose_hash"]);
  EXPECT_EQ(a["quad"], b["quad"]);
}

TEST(Replay, ABadRecordingFileIsRefusedClearly) {
  TempDir dir;
  const fs::path file = dir.path / "flight";
  {
    GameProcess game({"--headless", "--scene", "8"});
    game.send("steps 30");
    game.send("call Replay save " + file.string());
  }
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    std::string name, content, message;
  };
  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
  const Case cases[] = {
      {"truncated", bytes.substr(0, bytes.size() - 9), "truncated"},
      {"flipped", flipped, "damaged"},
      {"foreign", "hello world", "not an Uptilt recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = dir.path / c.name;
    std::ofstream(bad, std::ios::binary) << c.content;
    const RunResult r = run_game({"--headless", "--replay", bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const RunResult missing = run_game({"--headless", "--replay", (dir.path / "none").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

// Races the meadow course gate by gate, as the flight tests do; `dawdle` extra steps before
// every gate make a slower race.
struct Race {
  GameProcess& game;
  void start() {
    game.send("pref set laps 1");
    game.send("pref set race 1");
    ASSERT_EQ(game.send("load 8")["ok"], true);
    game.send("steps 90");
  }
  void fly(int dawdle) {
    const int gates = game.send("field qav250 addforce numgates")["value"];
    for (int i = 1; i <= gates; ++i) {
      const Json gate = game.send("get Gate " + std::to_string(i));
      const double heading = gate["euler"][1].get<double>() * M_PI / 180.0;
      const double fx = std::sin(heading), fz = std::cos(heading);
      const Json p = gate["position"];
      const double x = p[0].get<double>() - 3 * fx, z = p[2].get<double>() - 3 * fz;
      const double y = p[1].get<double>() + 1.25;
      if (dawdle) game.send("steps " + std::to_string(dawdle));
      game.send("set qav250 euler 0 " + std::to_string(gate["euler"][1].get<double>()) + " 0");
      game.send("set qav250 position " + std::to_string(x) + " " + std::to_string(y) + " " +
                std::to_string(z));
      game.send("set qav250 velocity " + std::to_string(15 * fx) + " 0 " + std::to_string(15 * fz));
      game.send("steps 15");
    }
  }
};

fs::path best_file(const fs::path& data) {
  return data / "bests" / "scene8-laps1.uptilt-replay";
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PersonalBest, AFirstRaceSetsItASlowerKeepsItAFasterReplacesIt) {
  TempDir data;
  GameProcess game({"--headless", "--scene", "8", "--data", data.path.string()});
  Race race{game};
  race.start();
  race.fly(20);
  const std::string first_time = game.send("text Timer")["text"];
  ASSERT_TRUE(first_time.starts_with("Time: ")) << first_time;
  EXPECT_EQ(game.send("text Besttime")["text"], "New best!");
  ASSERT_TRUE(fs::exists(best_file(data.path)));
  const std::string first = contents(best_file(data.path));

  race.start();
  race.fly(40);
  const std::string slower = game.send("text Besttime")["text"];
  EXPECT_TRUE(slower.starts_with("+")) << slower;
  EXPECT_NE(slower.find("(best " + first_time.substr(6)), std::string::npos) << slower;
  EXPECT_EQ(contents(best_file(data.path)), first) << "a slower race keeps the best";

  race.start();
  race.fly(0);
  const std::string faster = game.send("text Besttime")["text"];
  EXPECT_TRUE(faster.starts_with("New best! (-")) << faster;
  EXPECT_NE(contents(best_file(data.path)), first) << "a faster race replaces it";
  EXPECT_EQ(game.send("text Timer")["text"].get<std::string>().substr(0, 6), "Time: ")
      << "the race's own text stays as it is";
  game.finish();

  // A new run finds the best on disk: the same slow race is slower again.
  GameProcess again({"--headless", "--scene", "8", "--data", data.path.string()});
  Race later{again};
  later.start();
  later.fly(40);
  EXPECT_TRUE(again.send("text Besttime")["text"].get<std::string>().starts_with("+"));
}

TEST(PersonalBest, ADamagedBestIsSetAsideWithOneWarning) {
  TempDir data;
  fs::create_directories(best_file(data.path).parent_path());
  std::ofstream(best_file(data.path)) << "UPTILT-REPLAY\nrubbish";
  GameProcess game({"--headless", "--scene", "8", "--data", data.path.string()});
  Race race{game};
  race.start();
  race.fly(0);
  EXPECT_EQ(game.send("text Besttime")["text"], "New best!");
  int aside = 0;
  for (const auto& e : fs::directory_iterator(best_file(data.path).parent_path()))
    aside += e.path().filename().string().find(".damaged-") != std::string::npos;
  EXPECT_EQ(aside, 1) << "the damaged file is kept";
  const Json log = game.send("log");
  int warnings = 0;
  for (const auto& line : log["lines"])
    warnings += line.get<std::string>().find("is damaged") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(Ghost, FliesTheBestStepForStepAndHidesWithItsToggle) {
  TempDir data;
  GameProcess game({"--headless", "--scene", "8", "--data", data.path.string()});
  Race race{game};
  race.start();
  EXPECT_EQ(game.send("get Ghost")["ok"], false) << "no best, no ghost";
  race.fly(10);
  ASSERT_EQ(game.send("text Besttime")["text"], "New best!");

  // The same race again: the ghost is where the quad is, at every step.
  race.start();
  for (int k = 0; k < 10; ++k) {
    game.send("steps 1");
    const Json ghost = game.send("get Ghost"), quad = game.send("get qav250");
    ASSERT_EQ(ghost["active"], true);
    ASSERT_EQ(ghost["position"], quad["position"]) << "step " << 90 + k + 1;
  }
  game.send("steps 1");  // the best was moved to its first gate here
  EXPECT_NE(game.send("get Ghost")["position"], game.send("get qav250")["position"]);
  const Json colliders = game.send("get Ghost/Ghostbody")["components"];
  EXPECT_FALSE(colliders.contains("Collider")) << "nothing can touch it";
  EXPECT_EQ(game.send("text Ghostbutton")["text"], "Ghost is on");
  ASSERT_EQ(game.send("click Ghostbutton")["ok"], true);
  EXPECT_EQ(game.send("text Ghostbutton")["text"], "Ghost is off");
  EXPECT_EQ(game.send("pref get ghost")["value"], 0);
  game.send("frames 1");
  EXPECT_EQ(game.send("get Ghost")["active"], false);
  const int before = game.send("scene")["steps_in_scene"];
  game.send("steps 10");
  game.send("call Replay save " + (data.path / "still-recording").string());
  const RunResult replayed =
      run_game({"--headless", "--replay", (data.path / "still-recording").string()});
  EXPECT_EQ(Json::parse(replayed.out)["recorded_steps"], before + 10)
      << "off never stops recording";
  game.send("click Ghostbutton");
  game.send("frames 1");
  EXPECT_EQ(game.send("get Ghost")["active"], true);
}

}  // namespace
}  // namespace uptilt::test

namespace uptilt::test {
namespace {

// Watching in a window: the recorded frames play through the console, and they are drawn.
TEST(ReplayWindow, PlaysTheRecordingAndDrawsIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
  TempDir dir;
  const fs::path file = dir.path / "flight";
  {
    GameProcess game({"--headless", "--scene", "8"});
    game.send("pref set keyboardinput 2");
    game.send("load 8");
    for (const char* line : {"key w down", "steps 40", "key w up", "steps 60"}) game.send(line);
    ASSERT_EQ(game.send("call Replay save " + file.string())["ok"], true);
  }
  const fs::path shot = dir.path / "replay.png";
  GameProcess window({"--replay", file.string(), "--console"});
  EXPECT_EQ(window.send("frames 60")["fixed_steps"], 50);
  const Json scene = window.send("scene");
  EXPECT_EQ(scene["index"], 8);
  EXPECT_EQ(scene["steps_in_scene"], 50);
  ASSERT_EQ(window.send("screenshot " + shot.string())["ok"], true);
  EXPECT_GT(fs::file_size(shot), 10000u) << "a drawn frame, not an empty one";
  EXPECT_EQ(window.send("scene")["steps_in_scene"], 50) << "a screenshot plays no frame";
  window.send("frames 200");
  EXPECT_EQ(window.send("scene")["steps_in_scene"], 100) << "the recording ends where it ended";
}

}  // namespace
}  // namespace uptilt::test
