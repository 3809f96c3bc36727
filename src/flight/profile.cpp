#include "flight/profile.h"

#include <array>
#include <cmath>

#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt::flight {
namespace {

// A 650 g racer at 9.81 m/s²: full thrust 42.5 × 1.2 = 51 N, 8:1 to its 6.38 N weight. With the
// thrust curve's exponent 1.38 it hovers at 0.125^(1 / 1.38) = 22 % throttle. The drag
// coefficient makes level full-throttle flight (50.6 N forward at 83° of tilt) top out near
// 35 m/s together with the slider's least linear drag of 0.2 per second.
constexpr std::array<ProfileValue, 12> kRacer = {{
    {keys::throttlerate, 4250},
    {keys::mass, 65},
    {keys::drag, 20},
    {keys::gravity, 981},
    {keys::flightprofile, keys::flightprofile_racer},
    {keys::quaddrag, 376},
    {keys::thrustcurve, 138},
    {keys::motorlag, 30},
    {keys::ratecurve, keys::ratecurve_betaflight},
    {keys::bf_rcrate, keys::default_bf_rcrate},
    {keys::bf_superrate, keys::default_bf_superrate},
    {keys::bf_rcexpo, keys::default_bf_rcexpo},
}};

constexpr std::array<ProfileValue, 9> kGame = {{
    {keys::throttlerate, keys::default_throttlerate},
    {keys::mass, keys::default_mass},
    {keys::drag, keys::default_drag},
    {keys::gravity, keys::default_gravity},
    {keys::flightprofile, keys::flightprofile_game},
    {keys::quaddrag, keys::default_quaddrag},
    {keys::thrustcurve, keys::default_thrustcurve},
    {keys::motorlag, keys::default_motorlag},
    {keys::ratecurve, keys::ratecurve_game},
}};

}  // namespace

std::span<const ProfileValue> profile_values(int32_t profile) {
  if (profile == keys::flightprofile_game) return kGame;
  if (profile == keys::flightprofile_racer) return kRacer;
  return {};
}

bool apply_profile(PrefStore& store, int32_t profile) {
  const auto values = profile_values(profile);
  if (values.empty()) return false;
  for (const ProfileValue& v : values) store.write(v.key, v.value);
  return true;
}

int32_t matching_profile(const PrefStore& store) {
  const auto physical = [](std::string_view key) {
    return key != keys::flightprofile && key != keys::ratecurve && key != keys::bf_rcrate &&
           key != keys::bf_superrate && key != keys::bf_rcexpo;
  };
  // The game's values are the readers' defaults, so an absent key holds them.
  const auto stored = [&](std::string_view key) {
    for (const ProfileValue& g : kGame)
      if (g.key == key) return store.read(key, g.value);
    return store.read(key, 0);
  };
  const auto holds = [&](int32_t profile) {
    for (const ProfileValue& v : profile_values(profile))
      if (physical(v.key) && stored(v.key) != v.value) return false;
    return true;
  };
  if (holds(keys::flightprofile_racer)) return keys::flightprofile_racer;
  if (holds(keys::flightprofile_game)) return keys::flightprofile_game;
  return -1;
}

float thrust_fraction(float throttle, float exponent) {
  if (exponent == 1.0f || !(throttle == throttle)) return throttle;
  const float magnitude = std::pow(std::fabs(throttle), exponent);
  return throttle < 0.0f ? -magnitude : magnitude;
}

float motor_response(float output, float command, float lag, float dt) {
  if (!(lag > 0.0f)) return command;
  return output + (command - output) * (1.0f - std::exp(-dt / lag));
}

Vec3 quadratic_drag(Vec3 velocity, float coefficient) {
  if (!(coefficient > 0.0f)) return Vec3{0};
  return -coefficient * glm::length(velocity) * velocity;
}

}  // namespace uptilt::flight
