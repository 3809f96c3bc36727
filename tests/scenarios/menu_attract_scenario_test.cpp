// The menu's attract mode: a minute of the game clock without input on the main menu starts
// the built-in pilot on a scenery; the player's first touch ends it, back on the menu with the
// store as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_console.h"

namespace uptilt::test {
namespace {

constexpr int kFramesPerSecond = 60;  // the headless frame time

void idle(Menu& m, int seconds) {
  m.frames(seconds * kFramesPerSecond);
}

TEST(MenuAttract, AMinuteIdleFliesTheDemoAndAKeyBringsBackTheMenuAndTheStore) {
  Menu m;
  m.set("mass", 70);  // a setting of the player's
  idle(m, 59);
  EXPECT_EQ(m.index(), 0);
  const Json before = m.send("pref dump")["prefs"];
  idle(m, 1);
  EXPECT_EQ(m.index(), 6);                // the first scenery
  EXPECT_EQ(m.pref("keyboardinput"), 0);  // the pilot's virtual controller
  idle(m, 10);                            // the start lights, then the first gates
  EXPECT_GE(m.send("field qav250 addforce currentgate")["value"].get<int>(), 2);
  ASSERT_EQ(m.send("tap space")["ok"], true);
  m.frames(2);
  EXPECT_EQ(m.index(), 0);
  EXPECT_EQ(m.send("pref dump")["prefs"], before);
  // Left alone again, the menu flies the next scenery.
  idle(m, 60);
  EXPECT_EQ(m.index(), 7);
}

// What the player does, as console lines; each counts as input on the menu and ends a run.
struct PlayerInput {
  const char* name;
  std::vector<std::string> lines;
};
void PrintTo(const PlayerInput& p, std::ostream* os) {
  *os << p.name;
}

class MenuAttractInput : public ::testing::TestWithParam<PlayerInput> {
 protected:
  void act(Menu& m) {
    for (const std::string& line : GetParam().lines) ASSERT_EQ(m.send(line)["ok"], true) << line;
  }
};

TEST_P(MenuAttractInput, ResetsTheIdleMinute) {
  Menu m;
  idle(m, 30);
  act(m);
  idle(m, 59);
  EXPECT_EQ(m.index(), 0);
  idle(m, 1);
  EXPECT_EQ(m.index(), 6);
}

TEST_P(MenuAttractInput, EndsTheDemoOnTheMenuWithTheStoreAsItWas) {
  Menu m;
  idle(m, 59);
  const Json before = m.send("pref dump")["prefs"];
  idle(m, 3);
  ASSERT_EQ(m.index(), 6);
  act(m);
  m.frames(2);
  EXPECT_EQ(m.index(), 0);
  EXPECT_EQ(m.send("pref dump")["prefs"], before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MenuAttractInput,
    ::testing::Values(
        PlayerInput{"key", {"tap return"}}, PlayerInput{"held_key", {"key escape down"}},
        PlayerInput{"click", {"button down"}}, PlayerInput{"pointer_move", {"pointer 300 200"}},
        PlayerInput{"touch", {"touch 1 400 300 began"}},
        PlayerInput{"controller_axis", {"joystick connected", "frames 1", "axis joyaxis02 0.6"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MenuAttract, ControllerNoiseAndThePilotsOwnAxesAreNotInput) {
  Menu m;
  ASSERT_EQ(m.send("joystick connected")["ok"], true);
  idle(m, 1);
  ASSERT_EQ(m.send("axis joyaxis01 0.03")["ok"], true);  // a stick resting off centre
  ASSERT_EQ(m.send("axis joyaxis017 1")["ok"], true);    // the virtual controller's range
  idle(m, 59);
  EXPECT_EQ(m.index(), 6);
  // A slow push, a little each frame, adds up to a move.
  for (int k = 1; k <= 5; ++k) {
    ASSERT_EQ(m.send("axis joyaxis01 " + std::to_string(0.03 + 0.02 * k))["ok"], true);
    m.frames(1);
  }
  m.frames(1);
  EXPECT_EQ(m.index(), 0);
}

TEST(MenuAttract, ACourseThatCannotBeRacedGoesBackToTheMenu) {
  // Every scenery here is an empty stub: the pilot finds no quad and gives up.
  auto m = Menu::with({{"mass", 70}});
  idle(*m, 59);
  const Json before = m->send("pref dump")["prefs"];
  idle(*m, 1);
  m->frames(3);
  EXPECT_EQ(m->index(), 0);
  EXPECT_EQ(m->send("pref dump")["prefs"], before);
}

}  // namespace
}  // namespace uptilt::test
