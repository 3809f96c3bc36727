// The demo pilot flying the real sceneries and a few generated courses in-process, on the
// default settings: every gate in order, no crash, and the store given back as it was.

#include <gtest/gtest.h>

#include "platform/engine/scene.h"
#include "prefs/keys.h"

#include "demo_game.h"

namespace uptilt {
namespace {

struct Course {
  int scene;
  int32_t seed;  // 0: the scene's own course
  int32_t laps;
  int32_t gates;  // gates passed at the finish
};

class DemoFlight : public ::testing::TestWithParam<Course> {};

TEST_P(DemoFlight, FinishesTheRaceWithoutACrash) {
  const Course c = GetParam();
  testing::DemoGame game(UPTILT_TEST_ASSET_DIR);
  DemoSettings s;
  s.scene = c.scene;
  if (c.seed) s.seed = c.seed;
  s.laps = c.laps;
  const DemoResult r = game.fly(s);
  EXPECT_TRUE(r.finished) << demo_json(r);
  EXPECT_EQ(r.crashes, 0);
  EXPECT_EQ(r.gates, c.gates);
  EXPECT_GT(r.time, 5);
  // The race ended as the flight model ends it.
  EXPECT_EQ(game.prefs().read(keys::race, -1), keys::race_none);
}

// Every scenery's own course, and a few generated ones. The car park's lamp post beside the
// way round the deck is passed beside, not climbed over.
INSTANTIATE_TEST_SUITE_P(Courses, DemoFlight,
                         ::testing::Values(Course{6, 0, 1, 9}, Course{7, 0, 1, 8},
                                           Course{8, 0, 1, 8}, Course{9, 0, 1, 11},
                                           Course{11, 0, 1, 10}, Course{13, 0, 1, 11},
                                           Course{8, 0, 2, 16}, Course{12, 1, 1, 5},
                                           Course{12, 2, 1, 5}, Course{12, 5, 1, 5},
                                           Course{12, 14, 1, 5}));

TEST(DemoPilot, ASceneWithoutGatesCannotRaceAndSaysSo) {
  testing::DemoGame game(UPTILT_TEST_ASSET_DIR);
  DemoSettings s;
  s.scene = 0;  // the main menu
  const DemoResult r = game.fly(s);
  EXPECT_FALSE(r.finished);
  EXPECT_FALSE(r.error.empty());
  EXPECT_NE(demo_json(r).find("\"error\""), std::string::npos);
}

TEST(DemoPilot, StopGivesTheStoreBackAsItWas) {
  testing::DemoGame game(UPTILT_TEST_ASSET_DIR);
  game.prefs().write(keys::keyboardinput, 2);
  game.prefs().write(keys::mass, 80);
  const auto before = game.prefs().entries();
  std::string error;
  DemoSettings s;
  s.scene = 8;
  ASSERT_TRUE(start_demo(game.engine(), s, error)) << error;
  game.engine().apply_pending_load();
  EXPECT_EQ(game.prefs().read(keys::keyboardinput, -1), 0);  // the virtual controller
  EXPECT_EQ(game.prefs().read(keys::race, -1), keys::race_running);
  for (int i = 0; i < 200; ++i) {
    game.engine().input().begin_frame(1.0f / 60);
    game.engine().run_frame(1.0f / 60);
  }
  ASSERT_TRUE(stop_demo(game.engine(), error)) << error;
  EXPECT_EQ(game.prefs().entries(), before);
  EXPECT_FALSE(game.demo().running());
}

TEST(DemoPilot, WaitsWithTheSticksAtRestUntilTheStartSignal) {
  // Before the start signal the sticks are at rest, so the quad waits on its pad: the false
  // start rule of the race would catch any push.
  testing::DemoGame game(UPTILT_TEST_ASSET_DIR);
  DemoSettings s;
  s.scene = 8;
  game.engine().load_now(game.demo().begin(s));
  for (int i = 0; i < 100; ++i) {  // 83 fixed steps: the lights, before "GO!"
    game.engine().input().begin_frame(1.0f / 60);
    game.engine().run_frame(1.0f / 60);
  }
  EXPECT_EQ(game.engine().input().axis("joyaxis018"), -1);  // throttle at the bottom
  EXPECT_EQ(game.engine().input().axis("joyaxis020"), 0);
  EXPECT_EQ(game.prefs().read(keys::race, -1), keys::race_running);
}

}  // namespace
}  // namespace uptilt
