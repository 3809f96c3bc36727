// The towers, buildings, cars, the deck, the canyon and the dunes are solid: a quad flown level
// into a wall crashes. Each case starts the quad a few metres before the structure's face. A
// dune is solid as two stacked boxes, so its flank meets the quad as a wall does.

#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

namespace uptilt::test {
namespace {

struct Collision {
  const char* what;
  int scene;
  double at[3];        // the quad's start, m
  double velocity[3];  // m/s, level, towards the structure
};

// Two or three metres before: the west tower's face at x = -17; the side of a parked car at
// (-1.1, -7.8), x = -2 or nearer, and its rear face at z = -9.84; a deck pillar's face at
// z = -37.4; a block of the canyon's east wall with its face at x = 12.3; an office block north
// of the plaza; dune 1 (centre (-257.5, -39.2), heading 48°) from its flank, 6.7 m from its
// middle, at 15 m/s.
const Collision kCollisions[] = {
    {"tower", 11, {-14, 30, 0}, {-15, 0, 0}},
    {"office block", 11, {-1.4, 3, 133}, {0, 0, 13}},
    {"parked car", 13, {-4.5, 0.9, -7.834}, {13, 0, 0}},
    {"parked car rear", 13, {-1.1, 1.0, -11.6}, {0, 0, 13}},
    {"deck pillar", 13, {93, 3, -40}, {0, 0, 15}},
    {"canyon wall", 6, {9.5, 8, 10}, {15, 0, 0}},
    {"dune", 6, {-264.2, 1.3, -31.8}, {10.0, 0, -11.1}},
};

struct SolidStructure : testing::TestWithParam<Collision> {};

TEST_P(SolidStructure, FlyingIntoItCrashes) {
  const Collision& c = GetParam();
  GameProcess game({"--headless", "--scene", std::to_string(c.scene)});
  game.send("steps 5");
  auto triple = [](const double* v) {
    return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
  };
  game.send("set qav250 euler 0 0 0");
  game.send("set qav250 position " + triple(c.at));
  game.send("set qav250 velocity " + triple(c.velocity));
  game.send("steps 20");
  EXPECT_GT(game.send("field qav250 addforce diecounter")["value"].get<int>(), 0) << c.what;
}

std::string collision_name(const testing::TestParamInfo<Collision>& collision) {
  std::string name = collision.param.what;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sceneries, SolidStructure, testing::ValuesIn(kCollisions), collision_name);

}  // namespace
}  // namespace uptilt::test
