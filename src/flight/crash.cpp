// Contacts and the crash. The quad survives touching with its underside; it crashes on a hit
// with its side or top, on a fast touch of a steep surface, when it lies on its side or back
// while touching, or when it sinks into the island's sea.

#include <cmath>

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

// |n − u|² = 2 − 2 cos θ between the contact normal and the body's up axis.
constexpr double kSideHit = 1.9;   // θ ≈ 87.13°: crash at any speed
constexpr double kSteepHit = 1.2;  // θ ≈ 66.42°: crash when fast along the ground
constexpr float kSteepSpeed = 19;  // m/s, world x or z of the relative velocity
constexpr float kLyingUpY = 0.1f;  // up.y at or below: tilted ≥ 84.26° or upside down
constexpr float kTumbleTorque = 20;
constexpr int32_t kCrashSteps = 100;            // the reload comes when the countdown reaches 1
constexpr float kWreckMaxAngularVelocity = 99;  // rad/s
constexpr float kWreckDrag = 0.1f;
constexpr int kWaterScene = 7;
constexpr float kWaterLevel = -1;  // m, world y

}  // namespace

void addforce::on_collision_enter(const Collision& collision) {
  if (diecounter != 0) return;
  const Vec3 d = collision.normal - object().up();
  const double q = static_cast<double>(glm::dot(d, d));
  if (q >= kSideHit) die();
  const Vec3 v = collision.relative_velocity;
  if (q >= kSteepHit && (std::fabs(v.x) > kSteepSpeed || std::fabs(v.z) > kSteepSpeed)) die();
}

void addforce::on_collision_stay(const Collision&) {
  if (object().up().y <= kLyingUpY) die();
}

void addforce::die() {
  if (diecounter != 0) return;
  Rigidbody* rb = body();
  Random& random = engine().random();
  const float tx = random.range(-kTumbleTorque, kTumbleTorque);
  const float ty = random.range(-kTumbleTorque, kTumbleTorque);
  const float tz = random.range(-kTumbleTorque, kTumbleTorque);
  if (rb) rb->add_relative_torque({tx, ty, tz});
  const auto sources = audio_sources(object());
  if (sources.size() > 3) sources[3]->set_volume(0);
  if (pref(keys::race, keys::default_race) == keys::race_running)
    set_text(timerobject, "Crashed (" + flight::fixed2(game_clock() - racingtimer) + "s)");
  if (sources.size() > 0) sources[0]->set_volume(0);
  if (sources.size() > 1) sources[1]->set_volume(0);
  if (sources.size() > 2) sources[2]->play();
  if (rb) {
    rb->set_max_angular_velocity(kWreckMaxAngularVelocity);
    rb->set_drag(kWreckDrag);
    rb->set_angular_drag(kWreckDrag);
  }
  diecounter = kCrashSteps;
}

void addforce::crash_countdown() {
  --diecounter;
  throttle = 0;
  if (diecounter == 1) engine().request_reload();
}

bool addforce::water_check() {
  if (scene().build_index() != kWaterScene || object().position().y >= kWaterLevel) return false;
  die();
  return true;
}

}  // namespace uptilt
