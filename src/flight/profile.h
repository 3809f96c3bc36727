#pragma once
// Flight profiles: the game's own feel, or a real 5-inch racer (true gravity, about 8:1 thrust
// to weight, air drag growing with the square of the speed, a short motor lag). A profile is a
// set of store values; selecting one writes them, and the flight start reads them as usual.
// Also the pure pieces of the racer's physics that the flight step applies.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {
class PrefStore;
}

namespace uptilt::flight {

struct ProfileValue {
  std::string_view key;
  int32_t value;
};

// The values each profile writes, in store units. The game's profile holds the game's own
// flight-start defaults of the keys the racer changes and turns the racer's own keys off.
std::span<const ProfileValue> profile_values(int32_t profile);

// Writes the profile's values; false (and nothing written) for an unknown profile.
bool apply_profile(PrefStore& store, int32_t profile);

// The profile whose physical values (all but the rate curve's, which a pilot may change
// afterwards) the store holds: flightprofile_game, flightprofile_racer, or −1 when a preset or a
// slider has changed one of them since. Absent keys read as the game's own values.
int32_t matching_profile(const PrefStore& store);

// Thrust fraction at throttle t for the thrust curve exponent k: sign(t) |t|^k; t itself when k
// is 1, so the game's straight line stays bit for bit.
float thrust_fraction(float throttle, float exponent);

// One step of a first-order motor response with time constant `lag` (s): the output moves
// toward the command by 1 − e^(−dt/lag). A lag of 0 (or less) answers at once.
float motor_response(float output, float command, float lag, float dt);

// Air drag force −c |v| v for the coefficient c (N per (m/s)²).
Vec3 quadratic_drag(Vec3 velocity, float coefficient);

}  // namespace uptilt::flight
