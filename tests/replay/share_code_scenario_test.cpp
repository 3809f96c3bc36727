// Share codes through the real executable, on a course of one gate that a few keys can fly:
// a race flown, its code shown, the code loaded in another process with its ghost.

#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"
#include "temp_dir.h"

namespace uptilt::test {
namespace {

namespace fs = std::filesystem;

// Up off the pad, then forward through the gate ten metres ahead.
void fly_through_the_gate(GameProcess& game) {
  for (const char* line :
       {"key w down", "steps 15", "key w up", "key up down", "steps 35", "key up up"})
    game.send(line);
}

void start_race(GameProcess& game) {
  game.send("pref set keyboardinput 2");
  game.send("pref set race 1");
  ASSERT_EQ(game.send("load 8")["ok"], true);
  game.send("steps 90");
}

std::string shown_code(GameProcess& game) {
  game.send("log");  // what came before
  const Json reply = game.send("call Replay showcode");
  if (reply["ok"] != true) return reply.dump();
  const Json log = game.send("log");
  for (const auto& line : log["lines"]) {
    const std::string text = line;
    const size_t at = text.find("share code: ");
    if (at != std::string::npos) return text.substr(at + 12);
  }
  return log.dump();
}

TEST(ShareCodeGame, AFlownRaceReplaysToItsResultAndItsCodeBringsTheGhostElsewhere) {
  TempDir mine, friends;
  GameProcess game({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--scene", "8", "--data",
                    mine.path.string()});
  EXPECT_EQ(game.send("call Replay showcode")["ok"], false) << "no best, no code";
  start_race(game);
  fly_through_the_gate(game);
  game.send("steps 100");
  const std::string timer = game.send("text Timer")["text"];
  ASSERT_TRUE(timer.starts_with("Time: ")) << timer;
  const std::string code = shown_code(game);
  ASSERT_TRUE(code.starts_with("UT1-")) << code;
  EXPECT_LT(code.size(), 2000u);

  // The best's file replays to the same finish.
  const fs::path best = mine.path / "bests" / "scene8-laps1.uptilt-replay";
  const RunResult replayed =
      run_game({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--replay", best.string()});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const Json result = Json::parse(replayed.out);
  EXPECT_EQ(result["matches_recording"], true);
  EXPECT_EQ(result["race"]["finished"], true);
  EXPECT_EQ("Time: " + result["race"]["timer"].get<std::string>().substr(6), timer);

  // A friend's game takes the code: the course, and the ghost flying the race.
  GameProcess other({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--data",
                     friends.path.string(), "--code", code});
  EXPECT_EQ(other.send("scene")["index"], 8);
  start_race(other);
  EXPECT_EQ(other.send("get Ghost")["active"], true);
  for (const char* line :
       {"key w down", "steps 15", "key w up", "key up down", "steps 35", "key up up"}) {
    other.send(line);
    EXPECT_EQ(other.send("get Ghost")["position"], other.send("get qav250")["position"]) << line;
  }
  EXPECT_FALSE(fs::exists(friends.path / "bests")) << "a friend's race is not a best of mine";

  // The HUD: the code button shows the course's code, ready to copy.
  ASSERT_EQ(game.send("click Codebutton")["ok"], true);
  EXPECT_EQ(game.send("get Codefield")["components"]["InputField"]["text"], code);
  game.send("click Codebutton");
  EXPECT_EQ(game.send("get Codefield")["active"], false);
}

TEST(ShareCodeGame, TheHudFieldTakesACodeAndNamesABadOne) {
  TempDir mine, friends;
  std::string code;
  {
    GameProcess game({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--scene", "8", "--data",
                      mine.path.string()});
    start_race(game);
    fly_through_the_gate(game);
    game.send("steps 100");
    code = shown_code(game);
  }
  ASSERT_TRUE(code.starts_with("UT1-")) << code;
  GameProcess other({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--scene", "8", "--data",
                     friends.path.string()});
  other.send("steps 1");
  ASSERT_EQ(other.send("click Codebutton")["ok"], true);
  EXPECT_EQ(other.send("text Codefield/Codemessage")["text"],
            "No best on this course yet: paste a friend's code (Ctrl+V)");
  other.send("type Codefield " + code.substr(0, code.size() - 2));
  other.send("endedit Codefield");
  EXPECT_NE(other.send("text Codefield/Codemessage")["text"].get<std::string>().find("damaged"),
            std::string::npos);
  other.send("type Codefield " + code);
  other.send("endedit Codefield");
  other.send("frames 1");  // the course loads at the end of the frame
  EXPECT_EQ(other.send("get Codefield")["active"], false) << "a fresh scene";
  start_race(other);
  EXPECT_EQ(other.send("get Ghost")["active"], true);
}

TEST(ShareCodeGame, ABadCodeIsRefusedWithAMessageAndChangesNothing) {
  TempDir mine;
  GameProcess game({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--scene", "8", "--data",
                    mine.path.string()});
  start_race(game);
  fly_through_the_gate(game);
  game.send("steps 100");
  const std::string code = shown_code(game);
  ASSERT_TRUE(code.starts_with("UT1-")) << code;
  game.send("pref set laps 3");
  const Json prefs = game.send("pref dump");
  std::string changed = code;
  changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
  const std::pair<std::string, std::string> cases[] = {
      {changed, "damaged"},
      {code.substr(0, code.size() - 3), "damaged or incomplete"},
      {"UT7-" + code.substr(4), "newer version"},
      {"hello", "not an Uptilt share code"},
  };
  for (const auto& [bad, message] : cases) {
    const Json reply = game.send("call Replay code " + bad);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find(message), std::string::npos) << reply;
    EXPECT_EQ(game.send("pref dump"), prefs);
  }
  const RunResult cli = run_game({"--headless", "--assets", UPTILT_ONE_GATE_ASSETS, "--code",
                                  code.substr(0, code.size() - 3)});
  EXPECT_EQ(cli.status, 1);
  EXPECT_NE(cli.err.find("cannot use the share code: the code is damaged"), std::string::npos)
      << cli.err;
}

}  // namespace
}  // namespace uptilt::test
