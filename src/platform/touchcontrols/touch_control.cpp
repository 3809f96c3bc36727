#include "platform/touchcontrols/touch_control.h"

#include <array>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"

namespace uptilt {

namespace {

constexpr std::array<std::string_view, 4> kAnchorNames = {"left_bottom", "left_top", "right_bottom",
                                                          "right_top"};

bool anchored_left(TouchAnchor a) {
  return a == TouchAnchor::left_bottom || a == TouchAnchor::left_top;
}
bool anchored_bottom(TouchAnchor a) {
  return a == TouchAnchor::left_bottom || a == TouchAnchor::right_bottom;
}

// The nearest ancestor's Camera, enabled or not: the overlay may be switched off and on.
Camera* ancestor_camera(const GameObject& object) {
  for (GameObject* o = object.parent(); o; o = o->parent())
    if (Camera* c = o->get<Camera>()) return c;
  return nullptr;
}

// The camera's viewport in pixels: x, y of its lower-left corner, then width and height.
Vec4 viewport_pixels(const Camera& camera, const Display& display) {
  const Vec2 screen{static_cast<float>(display.width), static_cast<float>(display.height)};
  return {camera.rect.x * screen.x, camera.rect.y * screen.y, camera.rect.z * screen.x,
          camera.rect.w * screen.y};
}

}  // namespace

std::string_view touch_anchor_name(TouchAnchor anchor) {
  return kAnchorNames[static_cast<size_t>(anchor)];
}

std::optional<TouchAnchor> touch_anchor_from_name(std::string_view name) {
  for (size_t i = 0; i < kAnchorNames.size(); ++i)
    if (kAnchorNames[i] == name) return static_cast<TouchAnchor>(i);
  return std::nullopt;
}

TouchControl::TouchControl(const TouchControl& other)
    : Component(other),
      anchor(other.anchor),
      margin(other.margin),
      zone_size(other.zone_size),
      horizontal_axis_name(other.horizontal_axis_name),
      vertical_axis_name(other.vertical_axis_name) {}

float TouchControl::axis(std::string_view name) const {
  if (name == horizontal_axis_name) return axes_.x;
  if (name == vertical_axis_name) return axes_.y;
  return 0;
}

bool TouchControl::in_zone(Vec3 world) const {
  const Vec2 max = zone_min_ + zone_size;
  return world.x >= zone_min_.x && world.x < max.x && world.y >= zone_min_.y && world.y < max.y;
}

Vec3 TouchControl::screen_to_world(Vec3 screen) const {
  if (!camera_) return screen;
  const Vec4 view = viewport_pixels(*camera_, engine().display());
  if (view.z <= 0 || view.w <= 0) return camera_->object().position();
  // Normalised device coordinates −1 … 1 across the viewport, scaled to the view's half sizes.
  const float half_height = camera_->orthographic_size;
  const float half_width = half_height * view.z / view.w;
  const Vec3 local{((screen.x - view.x) / view.z * 2 - 1) * half_width,
                   ((screen.y - view.y) / view.w * 2 - 1) * half_height, screen.z};
  const GameObject& eye = camera_->object();
  return eye.position() + eye.rotation() * local;
}

bool TouchControl::view_changed() const {
  return camera_ && (viewport_pixels(*camera_, engine().display()) != placed_view_ ||
                     camera_->orthographic_size != placed_size_);
}

void TouchControl::place_at_anchor() {
  if (camera_) {
    const Vec4 view = viewport_pixels(*camera_, engine().display());
    placed_view_ = view;
    placed_size_ = camera_->orthographic_size;
    const float half_height = camera_->orthographic_size;
    const float half_width = view.w > 0 ? half_height * view.z / view.w : 0;
    const GameObject& eye = camera_->object();
    const Quat eye_rotation = eye.rotation();
    // Keep the control's depth in front of the camera; only x and y follow the corner.
    const float depth = (glm::inverse(eye_rotation) * (object().position() - eye.position())).z;
    const Vec3 local{anchored_left(anchor) ? margin.x - half_width : half_width - margin.x,
                     anchored_bottom(anchor) ? margin.y - half_height : half_height - margin.y,
                     depth};
    object().set_position(eye.position() + eye_rotation * local);
  }
  const Vec3 centre = object().position();
  zone_min_ = Vec2{centre.x, centre.y} - zone_size * 0.5f;
}

void TouchControl::on_enable() {
  camera_ = ancestor_camera(object());
  place_at_anchor();
}

void TouchControl::OnFingerTouched() {
  raise_finger_touched();
}

void TouchControl::OnFingerLifted() {
  raise_finger_lifted();
}

void TouchControl::ResetControlState() {
  tracking_ = false;
  axes_ = Vec2{0};
  OnFingerLifted();
}

void TouchControl::TweakControl(float, float) {}

void TouchControl::update() {
  if (!update_tracking()) capture_touch();
}

void TouchControl::PlaceJoystickBaseUnderTheFinger(const Touch&) {}

bool TouchControl::update_tracking() {
  // A resized window moves the corners: follow them, as enabling would.
  if (view_changed()) place_at_anchor();
  if (!tracking_) return false;
  for (const Touch& t : engine().input().touches()) {
    if (t.finger_id != finger_id_) continue;
    if (t.phase == TouchPhase::ended) break;
    TweakControl(t.position.x, t.position.y);
    return true;
  }
  ResetControlState();
  return false;
}

std::optional<Touch> TouchControl::capture_touch() {
  if (tracking_) return std::nullopt;
  for (const Touch& t : engine().input().touches()) {
    if (t.phase != TouchPhase::began || !in_zone(screen_to_world({t.position, 0}))) continue;
    tracking_ = true;
    finger_id_ = t.finger_id;
    OnFingerTouched();
    return t;
  }
  return std::nullopt;
}

void TouchControl::raise_finger_touched() {
  if (finger_touched) finger_touched(*this);
}

void TouchControl::raise_finger_lifted() {
  if (finger_lifted) finger_lifted(*this);
}

void TouchControl::raise_stick_moved(Vec3 offset) {
  if (stick_moved) stick_moved(offset, *this);
}

void TouchControl::inspect(Inspector& v) {
  std::string anchor_name(touch_anchor_name(anchor));
  v.field("anchor", anchor_name);
  if (auto parsed = touch_anchor_from_name(anchor_name)) anchor = *parsed;
  v.field("margin", margin);
  v.field("zone_size", zone_size);
  v.field("horizontal_axis_name", horizontal_axis_name);
  v.field("vertical_axis_name", vertical_axis_name);
}

}  // namespace uptilt
