#pragma once
// camera_lookat: the line-of-sight ground camera, on "CameraGround". Every frame it either aims
// at the quad and zooms by the distance, or, with gyro head-tracking, turns by the device's
// rotation rate. It sets the field of view of its own camera and of the two side-by-side
// twins, whether or not they render; which camera renders is the HUD's.

#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt {

class Camera;
class GameObject;

namespace cameras {

// Auto-zoom: the vertical field of view (degrees) for a quad at `distance` metres, 60 − d ÷ 2
// within 1 … 90 m (59.5 … 15); empty outside, where the cameras keep their present view.
std::optional<float> autozoom_fov(float distance);

// The fixed field of view with auto-zoom off, degrees.
inline constexpr float kFixedFov = 40;

// Head-tracking: the turn (degrees about the camera's own x, y, z) for one frame of
// `seconds` at the gyroscope's rate (rad/s about the device's x, y, z): the device's own
// rotation over the frame, x and y negated, so the view turns as far as the device did at any
// frame rate.
Vec3 head_turn_degrees(Vec3 rate, float seconds);

}  // namespace cameras

class camera_lookat final : public Component {
  UPTILT_COMPONENT(camera_lookat)
 public:
  // Set-up: reads "gyro" once, starts the gyroscope when it is on, finds the twin cameras.
  void start() override;
  // Aim and zoom, or turn by the gyro rate.
  void update() override;

  // Lists the fields by name, in declaration order.
  void inspect(Inspector& in) override;

  // The object followed: the quad. Set in the scene, never by code.
  GameObject* target = nullptr;

 private:
  void head_tracking();
  void aim_and_zoom();

  // ---- The other fields, in declaration order after target; found or read at set-up. ----
  int32_t gyroenabled = 0;  // 1: head-tracking for this scene
  Camera* sbsgroundcam_left = nullptr;
  Camera* sbsgroundcam_right = nullptr;
  PrefKey autozoom_{keys::autozoom};  // not a field: read every frame
};

}  // namespace uptilt
