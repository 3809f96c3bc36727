#include "platform/input/input_tape.h"

#include <algorithm>

namespace uptilt {

InputFrame InputTape::capture_frame(const Input& input, float dt) {
  InputFrame f;
  capture_frame_into(input, dt, f);
  return f;
}

void InputTape::capture_frame_into(const Input& input, float dt, InputFrame& f) {
  f.dt = dt;
  f.keys = input.device_keys_;
  f.taps = input.taps_;
  f.pointer = input.device_.pointer;
  f.gyro = input.device_.gyro;
  f.button = input.device_.button;
  f.joystick = input.device_.joystick;
  f.touches.assign(input.device_touches_.begin(), input.device_touches_.end());
  // Sorted, so that the tape does not depend on the hash map's order.
  size_t n = 0;
  for (const auto& [name, a] : input.axes_) {
    if (!a.device_held && a.device_value == 0) continue;
    if (n == f.axes.size()) f.axes.emplace_back();
    TapeAxis& t = f.axes[n++];
    t.name.assign(name);
    t.value = a.device_value;
    t.held = a.device_held;
  }
  f.axes.resize(n);
  std::sort(f.axes.begin(), f.axes.end(),
            [](const TapeAxis& x, const TapeAxis& y) { return x.name < y.name; });
}

void InputTape::apply_frame(Input& input, const InputFrame& f) {
  input.device_keys_ = f.keys;
  input.taps_ = f.taps;
  input.device_.pointer = f.pointer;
  input.device_.gyro = f.gyro;
  input.device_.button = f.button;
  input.device_.joystick = f.joystick;
  input.device_touches_ = f.touches;
  // Axes the frame does not name rest at 0, released: that is how capture left them out.
  for (auto& [name, a] : input.axes_) {
    a.device_value = 0;
    a.device_held = false;
  }
  for (const TapeAxis& t : f.axes) {
    input.set_axis(t.name, t.value);
    if (!t.held) input.release_axis(t.name);
  }
}

InputState InputTape::capture_state(const Input& input) {
  InputState s;
  s.device = capture_frame(input, 0);
  s.frame_keys = input.keys_;
  s.frame_keys_down = input.keys_down_;
  s.frame_keys_up = input.keys_up_;
  s.tapped_last_frame = input.tapped_last_frame_;
  s.frame_pointer = input.frame_.pointer;
  s.frame_gyro = input.frame_.gyro;
  s.frame_button = input.frame_.button;
  s.frame_joystick = input.frame_.joystick;
  s.button_down = input.button_down_;
  s.button_up = input.button_up_;
  s.gyro_enabled = input.gyro_enabled_;
  s.frame_touches = input.frame_touches_;
  for (const auto& [name, a] : input.axes_)
    if (a.frame_held || a.frame_value != 0)
      s.frame_axes.push_back({name, a.frame_value, a.frame_held});
  std::sort(s.frame_axes.begin(), s.frame_axes.end(),
            [](const InputState::Axis& x, const InputState::Axis& y) { return x.name < y.name; });
  s.keyboard_values = input.keyboard_values_;
  return s;
}

void InputTape::restore_state(Input& input, const InputState& s) {
  apply_frame(input, s.device);
  input.keys_ = s.frame_keys;
  input.keys_down_ = s.frame_keys_down;
  input.keys_up_ = s.frame_keys_up;
  input.tapped_last_frame_ = s.tapped_last_frame;
  input.frame_.pointer = s.frame_pointer;
  input.frame_.gyro = s.frame_gyro;
  input.frame_.button = s.frame_button;
  input.frame_.joystick = s.frame_joystick;
  input.button_down_ = s.button_down;
  input.button_up_ = s.button_up;
  input.gyro_enabled_ = s.gyro_enabled;
  input.frame_touches_ = s.frame_touches;
  for (auto& [name, a] : input.axes_) {
    a.frame_value = 0;
    a.frame_held = false;
  }
  for (const InputState::Axis& t : s.frame_axes) {
    if (!input.axes_.contains(t.name)) {
      input.set_axis(t.name, 0);
      input.release_axis(t.name);
    }
    auto& a = input.axes_.find(t.name)->second;
    a.frame_value = t.frame_value;
    a.frame_held = t.frame_held;
  }
  if (s.keyboard_values.size() == input.keyboard_values_.size())
    input.keyboard_values_ = s.keyboard_values;
}

void TapeBackend::poll(Input& input) {
  if (next_ < frames_->size()) {
    InputTape::apply_frame(input, (*frames_)[next_++]);
    return;
  }
  if (frames_->empty()) return;
  InputFrame rest = frames_->back();
  rest.taps.reset();
  rest.touches.clear();
  InputTape::apply_frame(input, rest);
}

}  // namespace uptilt
