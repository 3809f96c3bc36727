// Motor and airflow sound values from the flight state.

#include <gtest/gtest.h>
#include <ostream>

#include "flight/flight_math.h"
#include "flight/sounds.h"

namespace uptilt::flight {
namespace {

struct MotorCase {
  const char* what;
  float throttle, armed3d;
  int32_t stabbe;
  float yaw, pitch, aileron;
  MotorSounds expected;
};
void PrintTo(const MotorCase& c, std::ostream* os) {
  *os << c.what;
}

class Motors : public ::testing::TestWithParam<MotorCase> {};

TEST_P(Motors, FollowThrustSticksAndYaw) {
  const MotorCase& c = GetParam();
  const MotorSounds m =
      motor_sounds(heard_thrust(c.throttle, c.armed3d, c.stabbe), c.yaw, c.pitch, c.aileron);
  EXPECT_NEAR(m.volume0, c.expected.volume0, 1e-6f) << c.what;
  EXPECT_NEAR(m.pitch0, c.expected.pitch0, 1e-6f) << c.what;
  EXPECT_NEAR(m.volume1, c.expected.volume1, 1e-6f) << c.what;
  EXPECT_NEAR(m.pitch1, c.expected.pitch1, 1e-6f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    States, Motors,
    ::testing::Values(MotorCase{"idle", 0, 1, 0, 0, 0, 0, {0, 0.7f, 0, 0.8f}},
                      MotorCase{"full throttle", 1, 1, 0, 0, 0, 0, {0.5f, 1.7f, 0.5f, 1.75f}},
                      MotorCase{"3D full reverse", -1, 1, 2, 0, 0, 0, {0.5f, 1.7f, 0.5f, 1.75f}},
                      // Outside 3D mode a negative thrust is not folded over.
                      MotorCase{"acro negative", -1, 1, 1, 0, 0, 0, {-0.5f, -0.3f, -0.5f, -0.15f}},
                      // Disarmed: only the stick terms and the base pitches.
                      MotorCase{"disarmed", 1, 0, 2, 0, 1, -0.5f, {0.2f, 0.98f, 0.1f, 0.94f}},
                      // Yawing right lifts source 0, yawing left source 1.
                      MotorCase{"yaw right", 0, 1, 0, 1, 0, 0, {0, 1.0f, 0, 0.8f}},
                      MotorCase{"yaw left", 0, 1, 0, -0.5f, 0, 0, {0, 0.7f, 0, 0.95f}},
                      MotorCase{"pitch and roll at half throttle",
                                0.5f,
                                1,
                                0,
                                0,
                                1,
                                1,
                                {0.2f + 0.5f * 0.7f, 0.28f + 0.7f + 0.7f, 0.2f + 0.5f * 0.7f,
                                 0.28f + 0.95f * 0.7f + 0.8f}}));

TEST(Airflow, AtRestIsTheSpinTermOnly) {
  const AirflowSound still = airflow_sound(0, Vec3{0}, {0, 1, 0}, 0, Vec3{0}, Vec3{0});
  EXPECT_EQ(still.volume, 0.0f);
  EXPECT_FLOAT_EQ(still.pitch, 0.3f);
  // Steady spin of 10 rad/s: D = 0.3; a sudden change is capped at 3 rad/s per step.
  const AirflowSound spin = airflow_sound(0, Vec3{0}, {0, 1, 0}, 0, {0, 10, 0}, {0, 10, 0});
  EXPECT_FLOAT_EQ(spin.volume, 0.3f);
  EXPECT_FLOAT_EQ(spin.pitch, 0.3f + 0.33f);
  const AirflowSound jerk = airflow_sound(0, Vec3{0}, {0, 1, 0}, 0, Vec3{0}, {0, 10, 0});
  EXPECT_FLOAT_EQ(jerk.volume, 0.6f + 0.3f);
}

TEST(Airflow, PeaksWhenSinkingThroughTheOwnDownwash) {
  const AirflowSound sink = airflow_sound(1, {0, -5, 0}, {0, 1, 0}, 1, Vec3{0}, Vec3{0});
  EXPECT_NEAR(sink.volume, 1.8f, 1e-5f);
  EXPECT_NEAR(sink.pitch, 0.9f + 0.3f, 1e-5f);
  // Climbing with the thrust: no wash.
  EXPECT_NEAR(airflow_sound(1, {0, 5, 0}, {0, 1, 0}, 1, Vec3{0}, Vec3{0}).volume, 0, 1e-6f);
  // Falling with zero throttle: no thrust direction, no angle.
  EXPECT_EQ(airflow_sound(0, {0, -20, 0}, {0, 1, 0}, 0, Vec3{0}, Vec3{0}).volume, 0.0f);
  // Nearly still with a throttle within ±0.07: no angle either.
  EXPECT_EQ(airflow_sound(1, {0, -0.5f, 0}, {0, 1, 0}, 0.06f, Vec3{0}, Vec3{0}).volume, 0.0f);
}

TEST(FlightMath, AngleAndTwoDecimals) {
  EXPECT_NEAR(angle_degrees({0, 0, 1}, {1, 0, 0}), 90, 1e-4);
  EXPECT_NEAR(angle_degrees({0, 0, 1}, {0, 0, -3}), 180, 1e-4);
  EXPECT_EQ(angle_degrees(Vec3{0}, {0, 0, 1}), 0.0f);
  EXPECT_EQ(angle_degrees({1e-9f, 0, 0}, {-1e-9f, 0, 0}), 0.0f);  // below 1e-15: no angle
  EXPECT_EQ(fixed2(12.34f), "12.34");
  EXPECT_EQ(fixed2(52.1f), "52.10");
  EXPECT_EQ(fixed2(0.0f), "0.00");
  EXPECT_EQ(fixed2(3.999f), "4.00");
  EXPECT_EQ(fixed2(123.456f), "123.46");
}

}  // namespace
}  // namespace uptilt::flight
