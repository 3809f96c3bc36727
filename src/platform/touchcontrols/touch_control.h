#pragma once
// The on-screen touch-controls base: a control that sits in a corner of an orthographic overlay
// camera, captures a finger that lands in its touch zone, follows it and hands its screen
// position to the control every frame. Controls (the two touch sticks) derive from it and
// override the virtual operations below; readers (the flight step) only call axis().
//
// The overlay camera is the Camera on the nearest ancestor of the control's object (the
// parent camera). All world values here are in metres of that camera's view: its view is
// orthographic_size high on each side of its centre and orthographic_size × aspect wide.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace uptilt {

class Camera;

// The screen corner a control is placed in.
enum class TouchAnchor : uint8_t { left_bottom, left_top, right_bottom, right_top };

std::string_view touch_anchor_name(TouchAnchor anchor);
std::optional<TouchAnchor> touch_anchor_from_name(std::string_view name);

class TouchControl : public Component {
 public:
  // ---- Settings, listed by inspect() in this order (scene files set them). ----
  TouchAnchor anchor = TouchAnchor::left_bottom;
  Vec2 margin{3, 3};     // from the anchored corner to the control's centre, metres
  Vec2 zone_size{6, 6};  // width and height of the touch zone centred on the control, metres
  std::string horizontal_axis_name = "Horizontal";
  std::string vertical_axis_name = "Vertical";

  // Notifications; each is optional and raised by the control (see raise_*).
  std::function<void(TouchControl&)> finger_touched;
  std::function<void(TouchControl&)> finger_lifted;
  std::function<void(Vec3 offset, TouchControl&)> stick_moved;

  TouchControl() = default;
  // Copies the settings only: a copy starts idle, at (0, 0), with no listeners.
  TouchControl(const TouchControl& other);

  // ---- Read by anyone at any time. ----

  // The value the control last set: x of the axis pair for horizontal_axis_name, y for
  // vertical_axis_name, 0 for any other name. Not clamped.
  float axis(std::string_view name) const;
  Vec2 axes() const { return axes_; }
  bool tracking() const { return tracking_; }
  int32_t finger_id() const { return finger_id_; }
  // The overlay camera found at enabling; null before, or when no ancestor holds a Camera.
  Camera* parent_camera() const { return camera_; }
  // The touch zone in world x-y: lower-left corner and size, metres (valid after enabling).
  Vec2 zone_min() const { return zone_min_; }
  bool in_zone(Vec3 world) const;

  // Pixels (origin bottom left of the screen; z: metres in front of the camera) to world,
  // through the parent camera's viewport; the point itself when there is no camera.
  Vec3 screen_to_world(Vec3 screen) const;

  // ---- Virtual operations, in the order the controls override them. ----

  // Enabling: records the parent camera, places the control at its anchored corner (keeping
  // its depth in front of the camera) and computes the touch zone. Overrides call it first.
  void on_enable() override;
  // Raised when a finger is captured / released; the base raises the notification.
  virtual void OnFingerTouched();
  virtual void OnFingerLifted();
  // Release: clears tracking, sets the axis pair to (0, 0), calls OnFingerLifted.
  virtual void ResetControlState();
  // Every frame while tracked, with the finger's screen position in pixels. The base does
  // nothing.
  virtual void TweakControl(float x, float y);
  // Per-frame step: advance tracking; when not driven, try a capture. Controls override it
  // with their own step built from update_tracking and capture_touch.
  void update() override;
  // Called by a control's own step in the frame a finger is captured. The base does nothing.
  virtual void PlaceJoystickBaseUnderTheFinger(const Touch& touch);

  void inspect(Inspector& v) override;

 protected:
  // Tracking step: when tracked, finds the tracked finger among this frame's touches; a
  // missing or ended finger calls ResetControlState and returns false, otherwise TweakControl
  // runs with its position and it returns true. Untracked: false. First re-places the control
  // when the camera's view has changed since the last placement (a resized window).
  bool update_tracking();
  // Capture: only while idle, the first touch that began this frame inside the zone is kept
  // (tracking set, its id stored, OnFingerTouched called) and returned.
  std::optional<Touch> capture_touch();

  void set_axes(Vec2 axes) { axes_ = axes; }
  void set_tracking(bool on) { tracking_ = on; }

  void raise_finger_touched();
  void raise_finger_lifted();
  void raise_stick_moved(Vec3 offset);

 private:
  void place_at_anchor();
  bool view_changed() const;

  Vec2 axes_{0};
  bool tracking_ = false;
  int32_t finger_id_ = -1;
  Camera* camera_ = nullptr;
  Vec2 zone_min_{0};
  // The camera's viewport in pixels and its orthographic size at the last placement; a change
  // (a resized window) re-places the control.
  Vec4 placed_view_{0};
  float placed_size_ = 0;
};

}  // namespace uptilt
