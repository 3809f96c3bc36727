#include "platform/input/input.h"

#include "platform/engine/revision.h"
#include "platform/input/input_tape.h"

#include <array>
#include <cmath>

namespace uptilt {

namespace {

// Keys of one keyboard axis; a single binding repeats its key.
struct KeyboardAxis {
  std::string_view name;
  std::array<Key, 2> positive;
  std::array<Key, 2> negative;
};

constexpr std::array<KeyboardAxis, 5> kKeyboardAxes = {{
    {"Horizontal", {Key::d, Key::right}, {Key::a, Key::left}},
    {"Vertical", {Key::w, Key::up}, {Key::s, Key::down}},
    {"LeftHorizontal", {Key::d, Key::d}, {Key::a, Key::a}},
    {"RightVertical", {Key::up, Key::up}, {Key::down, Key::down}},
    {"RightHorizontal", {Key::right, Key::right}, {Key::left, Key::left}},
}};

// Units per second towards a held direction, and back to rest.
constexpr float kSensitivity = 3;
constexpr float kGravity = 3;

float move_towards(float value, float target, float max_step) {
  if (std::abs(target - value) <= max_step) return target;
  return value + (target > value ? max_step : -max_step);
}

float smooth_axis(float value, float target, float dt) {
  if (target == 0) return move_towards(value, 0, kGravity * dt);
  if (value * target < 0) value = 0;  // reversing snaps through zero
  return move_towards(value, target, kSensitivity * dt);
}

}  // namespace

std::string joystick_axis_name(int n) {
  return "joyaxis0" + std::to_string(n);
}

Input::Input() : keyboard_values_(kKeyboardAxes.size(), 0.0f), revision_(fresh_revision()) {
  for (size_t i = 0; i < kKeyboardAxes.size(); ++i) {
    NamedAxis& a = axes_[std::string(kKeyboardAxes[i].name)];
    a.keyboard = static_cast<int>(i);
    axis_list_.push_back(&a);
  }
}

const Input::NamedAxis* Input::find_axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? nullptr : &it->second;
}

float Input::axis_value(const NamedAxis* a) const {
  if (!a) return 0;
  if (a->frame_held) return a->joystick && !frame_.joystick ? 0 : a->frame_value;
  return a->keyboard >= 0 ? keyboard_values_[static_cast<size_t>(a->keyboard)] : 0;
}

float Input::axis(std::string_view name) const {
  return axis_value(find_axis(name));
}

void Input::set_axis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    it = axes_.emplace(std::string(name), NamedAxis{}).first;
    it->second.joystick = name.starts_with("joyaxis");
    axis_list_.push_back(&it->second);
    revision_ = fresh_revision();
  }
  it->second.device_value = value;
  it->second.device_held = true;
}

void Input::release_axis(std::string_view name) {
  auto it = axes_.find(name);
  if (it != axes_.end()) it->second.device_held = false;
}

void Input::begin_frame(float unscaled_dt) {
  if (backend_) backend_->poll(*this);
  if (observer_) observer_->device_frame(*this, unscaled_dt);

  const KeySet previous = keys_;
  keys_ = device_keys_ | taps_;
  keys_down_ = (keys_ & ~previous) | (taps_ & tapped_last_frame_);
  keys_up_ = previous & ~keys_;
  tapped_last_frame_ = taps_;
  taps_.reset();

  const bool was_pressed = frame_.button;
  frame_ = device_;
  button_down_ = frame_.button && !was_pressed;
  button_up_ = !frame_.button && was_pressed;

  frame_touches_.swap(device_touches_);
  device_touches_.clear();

  for (NamedAxis* a : axis_list_) {
    a->frame_value = a->device_value;
    a->frame_held = a->device_held;
  }
  advance_keyboard_axes(unscaled_dt > 0 ? unscaled_dt : 0);
}

void Input::advance_keyboard_axes(float dt) {
  for (size_t i = 0; i < kKeyboardAxes.size(); ++i) {
    const KeyboardAxis& binding = kKeyboardAxes[i];
    const bool pos = key(binding.positive[0]) || key(binding.positive[1]);
    const bool neg = key(binding.negative[0]) || key(binding.negative[1]);
    const float target = static_cast<float>(pos) - static_cast<float>(neg);
    keyboard_values_[i] = smooth_axis(keyboard_values_[i], target, dt);
  }
}

}  // namespace uptilt
