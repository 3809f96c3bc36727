#include "cameras/camera_lookat.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "prefs/keys.h"

namespace uptilt {
namespace cameras {

std::optional<float> autozoom_fov(float distance) {
  if (distance > 90 || distance < 1) return std::nullopt;
  return 60 - 0.5f * distance;
}

Vec3 head_turn_degrees(Vec3 rate, float seconds) {
  constexpr float kDegreesPerRadian = 57.2957795f;
  const Vec3 turn = rate * (seconds * kDegreesPerRadian);
  return {-turn.x, -turn.y, turn.z};
}

}  // namespace cameras

namespace {

Camera* camera_named(const Scene& scene, const char* name) {
  GameObject* o = scene.find(name);
  return o ? o->get<Camera>() : nullptr;
}

// The world rotation whose forward (z) axis points along `direction` with `up` as the up hint;
// empty when the direction is zero or parallel to the hint, where no such turn is defined.
std::optional<Quat> look_rotation(Vec3 direction, Vec3 up) {
  constexpr float kTiny = 1e-12f;
  if (glm::dot(direction, direction) < kTiny) return std::nullopt;
  const Vec3 forward = glm::normalize(direction);
  const Vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < kTiny) return std::nullopt;
  glm::mat3 basis;
  basis[0] = glm::normalize(right);
  basis[1] = glm::cross(forward, basis[0]);
  basis[2] = forward;
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace

void camera_lookat::inspect(Inspector& in) {
  in.field("target", target);
  in.field("gyroenabled", gyroenabled);
  in.field("sbsgroundcam_left", sbsgroundcam_left);
  in.field("sbsgroundcam_right", sbsgroundcam_right);
}

void camera_lookat::start() {
  gyroenabled = engine().prefs().read(keys::gyro, keys::default_gyro);
  if (gyroenabled == 1) engine().input().set_gyro_enabled(true);
  sbsgroundcam_left = camera_named(scene(), "sbsgroundcam_left");
  sbsgroundcam_right = camera_named(scene(), "sbsgroundcam_right");
}

void camera_lookat::update() {
  if (gyroenabled == 1)
    head_tracking();
  else
    aim_and_zoom();
}

void camera_lookat::head_tracking() {
  // Unscaled time: the view follows the head while the game is paused, too.
  const Vec3 turn = cameras::head_turn_degrees(engine().input().gyro_rate(),
                                               engine().time().unscaled_delta_time());
  object().set_local_rotation(object().local_rotation() * quat_from_euler(turn));
}

void camera_lookat::aim_and_zoom() {
  if (!target) return;
  const Vec3 from = object().position();
  const Vec3 to = target->position();
  if (auto aim = look_rotation(to - from, {0, 1, 0})) object().set_rotation(*aim);

  float fov = cameras::kFixedFov;
  if (engine().prefs().read(autozoom_, keys::default_autozoom) == 1) {
    const auto zoom = cameras::autozoom_fov(glm::distance(from, to));
    if (!zoom) return;
    fov = *zoom;
  }
  for (Camera* c : {object().get<Camera>(), sbsgroundcam_left, sbsgroundcam_right})
    if (c) c->fov = fov;
}

}  // namespace uptilt
