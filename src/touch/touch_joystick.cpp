#include "touch/touch_joystick.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt {

int32_t touch_joystick::stored_mode() const {
  return engine().prefs().read(keys::mode_touch, keys::default_mode_touch);
}

// Base first, then the knob, in both directions.
void touch_joystick::show_graphics(bool shown) {
  if (_baseObject) _baseObject->set_active(shown);
  if (_stickObject) _stickObject->set_active(shown);
}

void touch_joystick::on_enable() {
  TouchControl::on_enable();
  _stickTransform = object().child("Stick");
  _baseTransform = object().child("Base");
  _stickObject = _stickTransform;
  _baseObject = _baseTransform;
  show_graphics(!_isHiddenIfNotTweaking);
}

void touch_joystick::start() {
  if (is_throttle_mode(stored_mode())) {
    set_axes({0, -1});
    if (stick) stick->set_local_position({stick->local_position().x, -0.65f, 0});
  } else if (stick) {
    stick->set_local_position(Vec3{0});
  }
}

void touch_joystick::update() {
  if (update_tracking()) return;
  // The axis pair stays as it is in the frame of capture; TweakControl takes over next frame.
  if (auto touch = capture_touch()) PlaceJoystickBaseUnderTheFinger(*touch);
}

void touch_joystick::TweakControl(float x, float y) {
  if (!_baseTransform || !_stickTransform) return;
  const Vec3 w = screen_to_world({x, y, 0});
  const Vec3 b = _baseTransform->position();
  const float r = _dragRadius;
  // Each axis saturates on its own: the reachable set is a square, not a circle.
  auto limit = [r](float d) {
    if (d <= -r) d = -r;
    if (d >= r) d = r;
    return d;
  };
  const float dx = limit(w.x - b.x);
  const float dy = limit(w.y - b.y);
  const Vec3 base = _baseTransform->position();
  _stickTransform->set_position({base.x + dx, base.y + dy, w.z});
  set_axes({dx, dy});
  raise_stick_moved({dx, dy, 0});
}

void touch_joystick::PlaceJoystickBaseUnderTheFinger(const Touch& touch) {
  if (!_snapsToFinger) return;
  const Vec3 w = screen_to_world({touch.position, 0});
  if (_baseTransform) _baseTransform->set_position(w);
  if (_stickTransform) _stickTransform->set_position(w);
}

void touch_joystick::OnFingerTouched() {
  raise_finger_touched();
  if (_isHiddenIfNotTweaking) show_graphics(true);
}

void touch_joystick::OnFingerLifted() {
  raise_finger_lifted();
  if (_isHiddenIfNotTweaking) show_graphics(false);
}

void touch_joystick::ResetControlState() {
  // Read at every release, so a changed mode applies from the next release on.
  if (is_throttle_mode(stored_mode())) {
    // The throttle keeps its height: only the horizontal axis and graphic return.
    set_tracking(false);
    set_axes({0, axes().y});
    OnFingerLifted();
    if (_stickTransform) {
      const Vec3 p = _stickTransform->local_position();
      _stickTransform->set_local_position({0, p.y, p.z});
    }
  } else {
    TouchControl::ResetControlState();
    if (_stickTransform) _stickTransform->set_local_position(Vec3{0});
  }
  if (_baseTransform) _baseTransform->set_local_position(Vec3{0});
}

void touch_joystick::inspect(Inspector& v) {
  TouchControl::inspect(v);
  v.field("stick", stick);
  v.field("_dragRadius", _dragRadius);
  v.field("_snapsToFinger", _snapsToFinger);
  v.field("_isHiddenIfNotTweaking", _isHiddenIfNotTweaking);
  v.field("_stickTransform", _stickTransform);
  v.field("_baseTransform", _baseTransform);
  v.field("_stickObject", _stickObject);
  v.field("_baseObject", _baseObject);
}

}  // namespace uptilt
