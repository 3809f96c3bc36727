// The generated course (build index 12) as a player meets it, through the console: the same
// seed lays out the same course on every load, a new seed another one, and a course can be
// raced to the finish.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {
namespace {

constexpr int kDefaultSeed = 162972199;

struct GeneratedCourse : testing::Test {
  GameProcess game{{"--headless", "--scene", "12"}};

  Json get(const std::string& name) { return game.send("get " + name); }
  void load_seed(int seed) {
    game.send("pref set random_seed " + std::to_string(seed));
    ASSERT_EQ(game.send("load 12")["ok"], true);
  }

  // Everything the layout decides: every gate, frame and tree (by name; a tree copy sharing a
  // template's name is seen through the generator's fields), the quad's start, the ground
  // camera, the flag, and the generator's own record of the gates and the grid.
  Json layout() {
    Json out = Json::object();
    std::set<std::string> names{"qav250", "CameraGround", "Flagga"};
    // The race hides the gates at start-up, so they are counted rather than found.
    for (int k = 1; get("Gate " + std::to_string(k))["ok"] == true; ++k)
      names.insert("Gate " + std::to_string(k));
    for (const char* prefix : {"Port ", "Tree "}) {
      const Json found = game.send(std::string("find ") + prefix);
      for (const auto& n : found["names"]) names.insert(n.get<std::string>());
    }
    for (const std::string& n : names) {
      const Json o = get(n);
      out[n] = {o["active"], o["position"], o["euler"], o["scale"]};
    }
    for (const char* f : {"gatepos", "gatenormal", "grid", "size"})
      out[f] = game.send(std::string("field Course generator generatorscript ") + f)["value"];
    return out;
  }
};

TEST_F(GeneratedCourse, TheDefaultSeedLaysOutTheSameCourseOnEveryLoad) {
  EXPECT_EQ(game.send("pref get random_seed")["value"], nullptr) << "an empty store";
  const Json first = layout();
  ASSERT_TRUE(first.contains("Gate 1"));
  ASSERT_TRUE(first.contains("Tree 3")) << "the default seed scatters trees";
  ASSERT_EQ(game.send("load 12")["ok"], true);
  EXPECT_EQ(layout(), first);
  load_seed(kDefaultSeed);
  EXPECT_EQ(layout(), first) << "the stored default is the default";
}

TEST_F(GeneratedCourse, ANewSeedLaysOutAnotherCourse) {
  const Json first = layout();
  load_seed(424242);
  const Json second = layout();
  EXPECT_NE(second["gatepos"], first["gatepos"]);
  EXPECT_NE(second["qav250"], first["qav250"]);
  load_seed(424242);
  EXPECT_EQ(layout(), second);
}

// Sets the quad through each shown gate in turn, 3 m before its opening at 15 m/s.
class RacedCourse : public testing::TestWithParam<int> {
 protected:
  GameProcess game{{"--headless", "--scene", "12"}};
};

TEST_P(RacedCourse, IsFlownGateByGateToTheFinish) {
  game.send("pref set random_seed " + std::to_string(GetParam()));
  game.send("pref set laps 1");
  game.send("pref set race 1");
  ASSERT_EQ(game.send("load 12")["ok"], true);
  game.send("steps 90");
  const int gates = game.send("field qav250 addforce numgates")["value"];
  ASSERT_GE(gates, 1);
  for (int i = 1; i <= gates; ++i) {
    SCOPED_TRACE("gate " + std::to_string(i));
    const std::string name = "Gate " + std::to_string(i);
    const Json gate = game.send("get " + name);
    ASSERT_EQ(gate["active"], true);
    const double heading = gate["euler"][1].get<double>();
    const double fx = std::sin(heading * M_PI / 180), fz = std::cos(heading * M_PI / 180);
    const Json p = gate["position"];
    // The gate's origin is its top bar; the opening hangs 2.5 m below it.
    const double x = p[0].get<double>() - 3 * fx, z = p[2].get<double>() - 3 * fz;
    const double y = p[1].get<double>() - 1.0;
    game.send("set qav250 euler 0 " + std::to_string(heading) + " 0");
    game.send("set qav250 position " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(z));
    game.send("set qav250 velocity " + std::to_string(15 * fx) + " 0 " + std::to_string(15 * fz));
    game.send("steps 15");
    EXPECT_EQ(game.send("get " + name)["active"], false) << "passed";
    EXPECT_EQ(game.send("field qav250 addforce diecounter")["value"], 0) << "no crash";
  }
  const std::string timer = game.send("text Timer")["text"];
  EXPECT_TRUE(timer.starts_with("Time: ") && timer.ends_with("s")) << timer;
  EXPECT_EQ(game.send("pref get race")["value"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RacedCourse, testing::Values(kDefaultSeed, 2, 7));

}  // namespace
}  // namespace uptilt::test
