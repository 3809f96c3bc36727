// Contact rules, the crash and its countdown, and the island's water.

#include <cmath>
#include <ostream>

#include "flight/flight_math.h"
#include "flight_fixture.h"

namespace uptilt::test {
namespace {

struct ImpactCase {
  const char* what;
  Vec3 normal;  // from the other collider towards the quad, which is level
  Vec3 relative_velocity;
  bool crashes;
};
void PrintTo(const ImpactCase& c, std::ostream* os) {
  *os << c.what;
}

class ImpactRule : public FlightTest, public ::testing::WithParamInterface<ImpactCase> {};

Vec3 slope_normal(float degrees) {
  return {std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees)), 0};
}

TEST_P(ImpactRule, CrashesOnSideHitsAndFastSteepTouches) {
  const ImpactCase& c = GetParam();
  spec.quad_position = {0, 50, 0};
  load();
  Collision hit;
  hit.normal = c.normal;
  hit.relative_velocity = c.relative_velocity;
  quad().on_collision_enter(hit);
  EXPECT_EQ(field<int32_t>("diecounter"), c.crashes ? 100 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ImpactRule,
    ::testing::Values(ImpactCase{"flat ground, hard landing", {0, 1, 0}, {30, -80, 30}, false},
                      ImpactCase{"wall, slowly", {-1, 0, 0}, {0.1f, 0, 0}, true},
                      ImpactCase{"ceiling", {0, -1, 0}, Vec3{0}, true},
                      ImpactCase{"60° slope, fast", slope_normal(60), {50, 0, 50}, false},
                      ImpactCase{"70° slope, slow", slope_normal(70), {10, -50, 10}, false},
                      ImpactCase{"70° slope, exactly 19", slope_normal(70), {19, 0, -19}, false},
                      ImpactCase{"70° slope, x above 19", slope_normal(70), {19.01f, 0, 0}, true},
                      ImpactCase{"70° slope, z below −19", slope_normal(70), {0, 0, -19.5f}, true},
                      ImpactCase{"86° slope, slow", slope_normal(86), {1, 0, 1}, false},
                      ImpactCase{"88° slope, slow", slope_normal(88), {1, 0, 1}, true}));

TEST_F(FlightTest, ACrashTumblesSilencesAndCountsDown) {
  spec.quad_position = {0, 50, 0};
  load();
  hold_sticks({0, 1}, {0, 0});
  step(5);
  ASSERT_GT(sound("qav250", 0).volume(), 0.0f);
  quad().die();
  EXPECT_EQ(field<int32_t>("diecounter"), 100);
  EXPECT_EQ(sound("qav250", 0).volume(), 0.0f);
  EXPECT_EQ(sound("qav250", 1).volume(), 0.0f);
  EXPECT_EQ(sound("qav250", 3).volume(), 0.0f);
  EXPECT_TRUE(sound("qav250", 2).playing());
  EXPECT_EQ(body().max_angular_velocity(), 99.0f);
  EXPECT_EQ(body().drag(), 0.1f);
  EXPECT_EQ(body().angular_drag(), 0.1f);
  EXPECT_EQ(text("Timer"), "");  // no race: no message
  quad().die();                  // again: nothing more
  EXPECT_EQ(field<int32_t>("diecounter"), 100);

  step(1);
  // The random tumble, and no thrust while the wreck falls.
  EXPECT_GT(glm::length(body().angular_velocity()), 0.1f);
  EXPECT_EQ(field<float>("throttle"), 0.0f);
  EXPECT_EQ(field<int32_t>("diecounter"), 99);
  EXPECT_EQ(sound("qav250", 0).volume(), 0.0f);
}

TEST_F(FlightTest, TheSceneReloadsOnTheNinetyNinthStepAndTheRaceGoesOn) {
  spec.gate_numbers = {1, 2};
  pref("race", 1);
  load();
  step(120);
  const float started = field<float>("racingtimer");
  ASSERT_GT(started, 0.0f);
  quad().die();
  EXPECT_EQ(text("Timer"), "Crashed (" + flight::fixed2(clock() - started) + "s)");
  addforce* wreck = &quad();
  step(98);
  ASSERT_EQ(&quad(), wreck);
  EXPECT_EQ(field<int32_t>("diecounter"), 2);
  EXPECT_EQ(field<int32_t>("racingcounter"), 120);  // the sequence waits
  step(1);
  EXPECT_NE(&quad(), wreck);
  EXPECT_EQ(field<int32_t>("diecounter"), 0);
  EXPECT_EQ(pref("race"), 1);
  step(1);
  EXPECT_EQ(field<int32_t>("racingcounter"), 1);
  EXPECT_EQ(text("Timer"), "Get ready");
}

TEST_F(FlightTest, ACrashBeforeTheFirstStartSignalShowsTheGameClock) {
  spec.gate_numbers = {1};
  pref("race", 1);
  load();
  step(40);
  quad().die();
  EXPECT_EQ(text("Timer"), "Crashed (" + flight::fixed2(clock()) + "s)");
}

TEST_F(FlightTest, HittingAWallCrashesLandingHardOnTheUndersideDoesNot) {
  pref("gravity", 0);
  spec.quad_position = {0, 5, 0};
  spec.extra = [](Scene& s) {
    GameObject& wall = s.create("Wall");
    wall.set_position({3, 5, 0});
    wall.add<BoxCollider>().size = {0.5f, 10, 10};
  };
  load();
  body().set_velocity({8, 0, 0});
  step(30);
  EXPECT_GT(field<int32_t>("diecounter"), 0);

  pref("gravity", 4000);
  engine.load_now(8);
  body().set_velocity({0, -25, 0});
  step(40);
  EXPECT_EQ(field<int32_t>("diecounter"), 0);
  EXPECT_LT(object("qav250").position().y, 0.2f);  // it is down on the ground
}

TEST_F(FlightTest, TheTiltRuleCrashesAQuadLyingOnItsSideWhileTouching) {
  spec.quad_position = {0, 50, 0};
  load();
  for (float roll : {80.0f, 84.0f}) {
    object("qav250").set_euler({0, 0, roll});
    quad().on_collision_stay(Collision{});
    EXPECT_EQ(field<int32_t>("diecounter"), 0) << roll;
  }
  object("qav250").set_euler({0, 0, 84.5f});
  quad().on_collision_stay(Collision{});
  EXPECT_EQ(field<int32_t>("diecounter"), 100);
}

TEST_F(FlightTest, LandingUpsideDownCrashes) {
  pref("stabilizer", 1);  // self-levelling would right it on the way down
  spec.quad_position = {0, 0.2f, 0};
  spec.quad_euler = {0, 0, 150};  // nearly upside down
  load();
  step(60);
  EXPECT_GT(field<int32_t>("diecounter"), 0);
}

struct WaterCase {
  int scene;
  float height;
  bool crashes;
};
void PrintTo(const WaterCase& c, std::ostream* os) {
  *os << "scene " << c.scene << " at " << c.height;
}

class Water : public FlightTest, public ::testing::WithParamInterface<WaterCase> {};

TEST_P(Water, OnlyTheIslandSeaCrashesBelowMinusOne) {
  pref("gravity", 0);
  spec.terrain = false;
  spec.build_index = GetParam().scene;
  spec.quad_position = {0, GetParam().height, 0};
  load();
  hold_sticks({0, 0.2f}, {0, 0});  // a little thrust: the motor sound would rise
  step(1);
  EXPECT_EQ(field<int32_t>("diecounter"), GetParam().crashes ? 100 : 0);
  // The crash step skips the sounds.
  EXPECT_EQ(sound("qav250", 0).volume() == 0.0f, GetParam().crashes);
}

INSTANTIATE_TEST_SUITE_P(Heights, Water,
                         ::testing::Values(WaterCase{7, -1.5f, true}, WaterCase{7, -0.9f, false},
                                           WaterCase{8, -1.5f, false}));

}  // namespace
}  // namespace uptilt::test
