// Pilots' rate curves and the flight profile inside the flight step. With a curve chosen, acro
// and 3D fly by target rates: the sticks give a rate per body axis and a rate controller drives
// the body to it. The profile's thrust curve, motor lag and square-law drag act on the thrust
// and the body. With none of their keys in the store every piece here leaves the game as it is.

#include "flight/addforce.h"
#include "flight/profile.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

// Fraction of the rate error closed per 0.02 s step: 90 % of a step in the target within two
// steps (40 ms), and never past it.
constexpr float kRateGain = 0.7f;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

void addforce::read_pilot_settings() {
  const int32_t curve = pref(keys::ratecurve, keys::default_ratecurve);
  pilot_rates_ = {};
  if (curve == keys::ratecurve_betaflight) {
    pilot_rates_ = {flight::RateCurve::betaflight,
                    keys::unscale(pref(keys::bf_rcrate, keys::default_bf_rcrate)),
                    keys::unscale(pref(keys::bf_superrate, keys::default_bf_superrate)),
                    keys::unscale(pref(keys::bf_rcexpo, keys::default_bf_rcexpo))};
  } else if (curve == keys::ratecurve_actual) {
    pilot_rates_ = {flight::RateCurve::actual,
                    static_cast<float>(pref(keys::actual_center, keys::default_actual_center)),
                    static_cast<float>(pref(keys::actual_maxrate, keys::default_actual_maxrate)),
                    keys::unscale(pref(keys::actual_expo, keys::default_actual_expo))};
  }
  quad_drag_ = static_cast<float>(pref(keys::quaddrag, keys::default_quaddrag)) / 10000.0f;
  thrust_exponent_ = keys::unscale(pref(keys::thrustcurve, keys::default_thrustcurve));
  if (!(thrust_exponent_ > 0.0f)) thrust_exponent_ = 1;  // a flat or falling curve never lifts
  motor_lag_ = static_cast<float>(pref(keys::motorlag, keys::default_motorlag)) / 1000.0f;
  motor_output_ = 0;
  thrust_throttle_ = 0;
}

bool addforce::pilot_rates_fly() const {
  return flight::uses_target_rates(pilot_rates_) && stabbe != keys::stabilizer_self_leveling;
}

void addforce::pilot_rate_torques() {
  Rigidbody* rb = body();
  if (!rb) return;
  const Vec3 target =
      Vec3{flight::curve_rate(pilot_rates_, pitch), flight::curve_rate(pilot_rates_, yaw),
           flight::curve_rate(pilot_rates_, aileron)} *
      kRadiansPerDegree;
  const Vec3 body_rate = object().inverse_transform_direction(rb->angular_velocity());
  const Vec3 inertia = rb->inertia();
  const float dt = engine().time().fixed_delta_time();
  Vec3 torque{0};
  for (int axis = 0; axis < 3; ++axis)
    torque[axis] = flight::rate_torque(target[axis], body_rate[axis], inertia[axis],
                                       rb->angular_drag(), dt, kRateGain);
  rb->add_relative_torque(torque);
}

void addforce::profile_step() {
  motor_output_ = flight::motor_response(motor_output_, throttle, motor_lag_,
                                         engine().time().fixed_delta_time());
  thrust_throttle_ = flight::thrust_fraction(motor_output_, thrust_exponent_);
  if (quad_drag_ > 0.0f)
    if (Rigidbody* rb = body()) rb->add_force(flight::quadratic_drag(rb->velocity(), quad_drag_));
}

}  // namespace uptilt
