#pragma once
// The two on-screen sticks. Both behave alike; they differ only in the "mode_touch" values in
// which each is the throttle stick, which keeps its height when released instead of springing
// back to the centre. Axis values are offsets of the stick from its base in metres of the
// overlay camera, −_dragRadius … _dragRadius on each axis separately.

#include <cstdint>

#include "platform/touchcontrols/touch_control.h"

namespace uptilt {

class GameObject;

class touch_joystick : public TouchControl {
 public:
  GameObject* stick = nullptr;  // the graphic parked at scene start (set in the scene)
  float _dragRadius = 1.5f;     // metres, along each axis
  bool _snapsToFinger = true;   // a captured finger moves the base under it
  bool _isHiddenIfNotTweaking = false;
  GameObject* _stickTransform = nullptr;  // child "Stick", found when enabled
  GameObject* _baseTransform = nullptr;   // child "Base", found when enabled
  GameObject* _stickObject = nullptr;
  GameObject* _baseObject = nullptr;

  float DragRadius() const { return _dragRadius; }
  void DragRadius(float r) { _dragRadius = r; }
  bool SnapsToFinger() const { return _snapsToFinger; }
  void SnapsToFinger(bool on) { _snapsToFinger = on; }
  bool IsHiddenIfNotTweaking() const { return _isHiddenIfNotTweaking; }
  void IsHiddenIfNotTweaking(bool on) { _isHiddenIfNotTweaking = on; }

  // Whether this stick is the throttle stick in touch mode `mode`.
  virtual bool is_throttle_mode(int32_t mode) const = 0;

  void on_enable() override;
  void OnFingerTouched() override;
  void OnFingerLifted() override;
  void ResetControlState() override;
  void TweakControl(float x, float y) override;
  void update() override;
  void PlaceJoystickBaseUnderTheFinger(const Touch& touch) override;
  // Once before the first frame: the throttle stick starts at the bottom, (0, −1).
  void start() override;

  // The base's settings, then the fields above in declaration order.
  void inspect(Inspector& v) override;

 private:
  int32_t stored_mode() const;
  void show_graphics(bool shown);
};

// Throttle stick in modes 2 and 4.
class joystick_left final : public touch_joystick {
  UPTILT_COMPONENT(joystick_left)
 public:
  bool is_throttle_mode(int32_t mode) const override { return mode == 2 || mode == 4; }
};

// Throttle stick in modes 1 and 3.
class joystick_right final : public touch_joystick {
  UPTILT_COMPONENT(joystick_right)
 public:
  bool is_throttle_mode(int32_t mode) const override { return mode == 1 || mode == 3; }
};

}  // namespace uptilt
