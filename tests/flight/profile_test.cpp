// The flight profiles' store values and the racer's pure physics pieces.

#include <gtest/gtest.h>

#include <cmath>

#include "flight/profile.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt::flight {
namespace {

float value_of(int32_t profile, std::string_view key) {
  for (const ProfileValue& v : profile_values(profile))
    if (v.key == key) return static_cast<float>(v.value);
  ADD_FAILURE() << "no " << key;
  return 0;
}

TEST(RacerProfile, HasTheFiguresOfAFiveInchQuad) {
  const int32_t racer = keys::flightprofile_racer;
  const float mass = value_of(racer, keys::mass) / 100;
  const float gravity = value_of(racer, keys::gravity) / 100;
  const float full_thrust = value_of(racer, keys::throttlerate) / 100 * 1.2f;  // × step scale
  const float exponent = value_of(racer, keys::thrustcurve) / 100;
  EXPECT_FLOAT_EQ(gravity, 9.81f);
  const float weight = mass * gravity;
  EXPECT_NEAR(full_thrust / weight, 8, 0.1);
  const float hover = std::pow(weight / full_thrust, 1 / exponent);
  EXPECT_NEAR(hover, 0.22f, 0.01f);
  EXPECT_FLOAT_EQ(value_of(racer, keys::motorlag), 30);
  // Level at full throttle: the forward thrust against both drags at 30 … 40 m/s.
  const float forward = std::sqrt(full_thrust * full_thrust - weight * weight);
  const float c = value_of(racer, keys::quaddrag) / 10000;
  const float linear = value_of(racer, keys::drag) / 100 * mass;
  const float top = (-linear + std::sqrt(linear * linear + 4 * c * forward)) / (2 * c);
  EXPECT_GT(top, 30);
  EXPECT_LT(top, 40);
}

TEST(Profiles, TheGamesProfileUndoesTheRacerAndAnUnknownOneWritesNothing) {
  PrefStore store;
  ASSERT_TRUE(apply_profile(store, keys::flightprofile_racer));
  EXPECT_EQ(store.read(keys::gravity, 0), 981);
  EXPECT_EQ(store.read(keys::ratecurve, 0), keys::ratecurve_betaflight);
  ASSERT_TRUE(apply_profile(store, keys::flightprofile_game));
  for (const keys::FlightParam& p : keys::flight_params) {
    if (!store.has(p.key)) continue;
    EXPECT_EQ(store.read(p.key, -1), p.flight_default) << p.key;
  }
  EXPECT_EQ(store.read(keys::ratecurve, -1), keys::default_ratecurve);
  EXPECT_EQ(store.read(keys::quaddrag, -1), keys::default_quaddrag);
  EXPECT_EQ(store.read(keys::thrustcurve, -1), keys::default_thrustcurve);
  EXPECT_EQ(store.read(keys::motorlag, -1), keys::default_motorlag);
  EXPECT_EQ(store.read(keys::flightprofile, -1), keys::flightprofile_game);

  PrefStore empty;
  EXPECT_FALSE(apply_profile(empty, 5));
  EXPECT_TRUE(empty.entries().empty());
}

TEST(Profiles, TheStoreTellsWhichProfileItHolds) {
  PrefStore store;
  EXPECT_EQ(matching_profile(store), keys::flightprofile_game) << "nothing written: the game";
  apply_profile(store, keys::flightprofile_racer);
  EXPECT_EQ(matching_profile(store), keys::flightprofile_racer);
  store.write(keys::ratecurve, keys::ratecurve_actual);
  EXPECT_EQ(matching_profile(store), keys::flightprofile_racer) << "the rates are the pilot's";
  store.write(keys::gravity, 4000);  // a preset
  EXPECT_EQ(matching_profile(store), -1);
  apply_profile(store, keys::flightprofile_game);
  EXPECT_EQ(matching_profile(store), keys::flightprofile_game);
  store.write(keys::motorlag, 10);
  EXPECT_EQ(matching_profile(store), -1);
}

TEST(ThrustCurve, TheStraightLineIsTheThrottleItself) {
  for (float t : {0.0f, 0.1f, 0.33333334f, 0.7f, 1.0f, -0.4f, -1.0f})
    EXPECT_EQ(thrust_fraction(t, 1), t);
  EXPECT_NEAR(thrust_fraction(0.5f, 2), 0.25f, 1e-6f);
  EXPECT_NEAR(thrust_fraction(-0.5f, 2), -0.25f, 1e-6f) << "3D reverse thrust stays reverse";
  EXPECT_EQ(thrust_fraction(1, 1.38f), 1);
}

TEST(MotorResponse, NoLagAnswersAtOnceAndALagFollowsItsTimeConstant) {
  EXPECT_EQ(motor_response(0.2f, 0.9f, 0, 0.02f), 0.9f);
  float out = 0;
  for (int i = 0; i < 30; ++i) out = motor_response(out, 1, 0.03f, 0.001f);
  EXPECT_NEAR(out, 1 - std::exp(-1.0f), 1e-4f) << "63 % after one time constant";
  out = 0;
  for (int i = 0; i < 10; ++i) out = motor_response(out, 1, 0.03f, 0.02f);
  EXPECT_GT(out, 0.99f);
  EXPECT_LE(out, 1.0f);
}

TEST(QuadraticDrag, OpposesTheMotionWithTheSquareOfTheSpeed) {
  EXPECT_EQ(quadratic_drag({3, 0, 4}, 0), Vec3{0});
  const Vec3 f = quadratic_drag({3, 0, 4}, 0.1f);  // |v| 5
  EXPECT_NEAR(f.x, -1.5f, 1e-5f);
  EXPECT_NEAR(f.z, -2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(quadratic_drag({0, -10, 0}, 0.1f)), 10, 1e-4f);
}

}  // namespace
}  // namespace uptilt::flight
