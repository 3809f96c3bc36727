// The flight step's pointer-idle fade and the flight sounds of whole steps.

#include "flight_fixture.h"
#include "flight_screen/flight_screen.h"

namespace uptilt::test {
namespace {

TEST_F(FlightTest, AnIdlePointerFadesTheHudAtFourHundred) {
  spec.quad_position = {0, 50, 0};
  pref("gravity", 0);
  load();
  // The count starts at 1, so 399 idle steps reach 400.
  step(398);
  EXPECT_EQ(alpha("Canvas"), 1.0f);
  EXPECT_TRUE(engine.display().cursor_visible);
  step(1);
  EXPECT_EQ(field<int32_t>("muscounter"), 400);
  EXPECT_EQ(alpha("Canvas"), 0.0f);
  EXPECT_FALSE(engine.display().cursor_visible);
  step(10);  // counting on, no second fade
  EXPECT_EQ(field<int32_t>("muscounter"), 410);

  flight_screen::canvasalpha = 0;
  input.set_pointer({100, 200});
  step(1);
  EXPECT_EQ(field<int32_t>("muscounter"), 0);
  EXPECT_EQ(alpha("Canvas"), 1.0f);
  EXPECT_EQ(flight_screen::canvasalpha, 1.0f);
  EXPECT_TRUE(engine.display().cursor_visible);
  step(1);
  EXPECT_EQ(field<int32_t>("muscounter"), 1);
  // A press counts as activity even where the pointer stays.
  input.set_pointer_button(true);
  step(1);
  EXPECT_EQ(field<int32_t>("muscounter"), 0);
  step(1);  // held, not pressed again
  EXPECT_EQ(field<int32_t>("muscounter"), 1);
}

TEST_F(FlightTest, DuringARaceTheFadeLeavesTheHudVisible) {
  spec.gate_numbers = {1};
  pref("race", 1);
  load();
  step(399);
  EXPECT_FALSE(engine.display().cursor_visible);
  EXPECT_EQ(alpha("Canvas"), 1.0f);
}

TEST_F(FlightTest, MotorSoundsAtIdleAndFullThrottle) {
  spec.quad_position = {0, 50, 0};
  pref("gravity", 0);
  load();
  step(1);
  EXPECT_EQ(sound("qav250", 0).volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound("qav250", 0).pitch(), 0.7f);
  EXPECT_EQ(sound("qav250", 1).volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound("qav250", 1).pitch(), 0.8f);
  EXPECT_EQ(sound("qav250", 3).volume(), 0.0f);
  EXPECT_FLOAT_EQ(sound("qav250", 3).pitch(), 0.3f);
  hold_sticks({0, 1}, {0, 0});
  step(1);
  EXPECT_FLOAT_EQ(sound("qav250", 0).volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound("qav250", 0).pitch(), 1.7f);
  EXPECT_FLOAT_EQ(sound("qav250", 1).volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound("qav250", 1).pitch(), 1.75f);
}

TEST_F(FlightTest, SoundsAddedToTheQuadInFlightAreSteeredFromTheNextStep) {
  spec.quad_position = {0, 50, 0};
  spec.quad_sounds = 2;
  pref("gravity", 0);
  load();
  step(1);
  EXPECT_EQ(sound("qav250", 0).volume(), 0.0f);
  GameObject& quad_object = object("qav250");
  quad_object.add<AudioSource>();
  AudioSource& airflow = quad_object.add<AudioSource>();
  ASSERT_EQ(airflow.pitch(), 1.0f);
  step(1);
  EXPECT_FLOAT_EQ(airflow.pitch(), 0.3f);
}

TEST_F(FlightTest, ReverseThrustInThreeDSoundsLikeForward) {
  pref("stabilizer", 2);
  pref("gravity", 0);
  spec.quad_position = {0, 50, 0};
  load();
  quad().armed3d = 1;  // as the HUD does when it leaves 3D mode and comes back armed
  hold_sticks({0, -1}, {0, 0});
  step(1);
  EXPECT_EQ(field<float>("throttle"), -1.0f);
  EXPECT_FLOAT_EQ(sound("qav250", 0).volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound("qav250", 0).pitch(), 1.7f);
  EXPECT_FLOAT_EQ(sound("qav250", 1).pitch(), 1.75f);
}

}  // namespace
}  // namespace uptilt::test
