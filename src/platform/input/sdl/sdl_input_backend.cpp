#include "platform/input/sdl/sdl_input_backend.h"

#include <algorithm>
#include <limits>

#include "platform/input/sdl/sdl_keys.h"

namespace uptilt {

namespace {

// The tracker's id for the mouse finger: no SDL finger maps to it.
constexpr int64_t kMouseDevice = std::numeric_limits<int64_t>::min();

// SDL finger ids are unique per touch device only.
int64_t finger_key(SDL_TouchID touch, SDL_FingerID finger) {
  return static_cast<int64_t>((static_cast<uint64_t>(touch) << 40) ^ static_cast<uint64_t>(finger));
}

float axis_value(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInputBackend::SdlInputBackend() {
  for (int n = 1; n <= kJoystickAxisCount; ++n)
    axis_names_[static_cast<size_t>(n - 1)] = joystick_axis_name(n);
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
    for (int i = 0; i < SDL_NumJoysticks() && !joystick_; ++i) open_joystick(i);
  }
  if (SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors() && !gyro_; ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
      gyro_ = SDL_SensorOpen(i);
      if (gyro_) gyro_id_ = SDL_SensorGetInstanceID(gyro_);
    }
  }
}

SdlInputBackend::~SdlInputBackend() {
  close_joystick();
  if (gyro_) SDL_SensorClose(gyro_);
}

void SdlInputBackend::set_surface(int window_width, int window_height, int frame_width,
                                  int frame_height) {
  if (window_width <= 0 || window_height <= 0 || frame_width <= 0 || frame_height <= 0) return;
  drawable_width_ = static_cast<float>(frame_width);
  drawable_height_ = static_cast<float>(frame_height);
  scale_x_ = drawable_width_ / static_cast<float>(window_width);
  scale_y_ = drawable_height_ / static_cast<float>(window_height);
}

Vec2 SdlInputBackend::window_to_pixels(float x, float y) const {
  return {x * scale_x_, drawable_height_ - y * scale_y_};
}

Vec2 SdlInputBackend::normalised_to_pixels(float x, float y) const {
  return {x * drawable_width_, (1 - y) * drawable_height_};
}

bool SdlInputBackend::mouse_is_finger() const {
  return !touch_seen_ && SDL_GetNumTouchDevices() == 0;
}

void SdlInputBackend::open_joystick(int device_index) {
  joystick_ = SDL_JoystickOpen(device_index);
  if (!joystick_) return;
  joystick_id_ = SDL_JoystickInstanceID(joystick_);
  axis_count_ = std::min(SDL_JoystickNumAxes(joystick_), kJoystickAxisCount);
  for (int i = 0; i < kJoystickAxisCount; ++i)
    axes_[static_cast<size_t>(i)] =
        i < axis_count_ ? axis_value(SDL_JoystickGetAxis(joystick_, i)) : 0;
  axes_changed_.set();
}

void SdlInputBackend::close_joystick() {
  if (joystick_) SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  joystick_id_ = -1;
  axis_count_ = 0;
}

void SdlInputBackend::handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      on_key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      on_mouse_motion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      on_mouse_button(e.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      on_finger(e.tfinger);
      break;
    case SDL_JOYDEVICEADDED:
      if (!joystick_) open_joystick(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (e.jdevice.which == joystick_id_) {
        const SDL_JoystickID gone = joystick_id_;
        close_joystick();
        for (int i = 0; i < SDL_NumJoysticks() && !joystick_; ++i)
          if (SDL_JoystickGetDeviceInstanceID(i) != gone) open_joystick(i);
      }
      break;
    case SDL_JOYAXISMOTION:
      if (e.jaxis.which == joystick_id_ && e.jaxis.axis < axis_count_) {
        axes_[e.jaxis.axis] = axis_value(e.jaxis.value);
        axes_changed_.set(e.jaxis.axis);
      }
      break;
    case SDL_SENSORUPDATE:
      if (gyro_ && e.sensor.which == gyro_id_)
        gyro_rate_ = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_everything();
      break;
    default:
      break;
  }
}

void SdlInputBackend::on_key(const SDL_KeyboardEvent& e, bool down) {
  if (e.repeat) return;
  const auto key = key_from_sdl(e.keysym.sym);
  if (!key) return;
  const auto i = static_cast<size_t>(*key);
  if (down) {
    held_.set(i);
    pressed_since_poll_.set(i);
    release_after_poll_.reset(i);
  } else if (pressed_since_poll_[i]) {
    release_after_poll_.set(i);
  } else {
    held_.reset(i);
  }
}

void SdlInputBackend::on_mouse_motion(const SDL_MouseMotionEvent& e) {
  pointer_ = window_to_pixels(static_cast<float>(e.x), static_cast<float>(e.y));
  pointer_moved_ = true;
  if (fingers_.holds(kMouseDevice)) fingers_.move(kMouseDevice, pointer_);
}

void SdlInputBackend::on_mouse_button(const SDL_MouseButtonEvent& e, bool down) {
  if (e.button != SDL_BUTTON_LEFT) return;
  pointer_ = window_to_pixels(static_cast<float>(e.x), static_cast<float>(e.y));
  pointer_moved_ = true;
  if (down) {
    button_ = true;
    button_pressed_since_poll_ = true;
    button_release_after_poll_ = false;
    // A touch screen makes its own mouse events; those are the pointer only.
    if (e.which != SDL_TOUCH_MOUSEID && mouse_is_finger())
      fingers_.down(kMouseDevice, pointer_, kMouseFingerId);
  } else {
    if (button_pressed_since_poll_)
      button_release_after_poll_ = true;
    else
      button_ = false;
    fingers_.up(kMouseDevice, pointer_);
  }
}

void SdlInputBackend::on_finger(const SDL_TouchFingerEvent& e) {
  // Fingers that SDL makes up from the mouse: the mouse finger is ours.
  if (e.touchId == SDL_MOUSE_TOUCHID) return;
  if (!touch_seen_) {
    touch_seen_ = true;
    fingers_.up(kMouseDevice, pointer_);
  }
  const int64_t key = finger_key(e.touchId, e.fingerId);
  const Vec2 at = normalised_to_pixels(e.x, e.y);
  if (e.type == SDL_FINGERDOWN)
    fingers_.down(key, at);
  else if (e.type == SDL_FINGERMOTION)
    fingers_.move(key, at);
  else
    fingers_.up(key, at);
}

void SdlInputBackend::release_everything() {
  held_.reset();
  release_after_poll_.reset();
  button_ = false;
  button_release_after_poll_ = false;
  fingers_.lift_all();
}

void SdlInputBackend::poll(Input& input) {
  // Only what changed is written, so a script holding a key or an axis through the console
  // keeps it while the devices are quiet.
  const KeySet changed = held_ ^ written_keys_;
  if (changed.any()) {
    for (int i = 0; i < kKeyCount; ++i)
      if (changed[static_cast<size_t>(i)])
        input.set_key(static_cast<Key>(i), held_[static_cast<size_t>(i)]);
  }
  written_keys_ = held_;
  held_ &= ~release_after_poll_;
  release_after_poll_.reset();
  pressed_since_poll_.reset();

  if (pointer_moved_) input.set_pointer(pointer_);
  pointer_moved_ = false;
  if (button_ != written_button_) input.set_pointer_button(button_);
  written_button_ = button_;
  if (button_release_after_poll_) button_ = false;
  button_release_after_poll_ = false;
  button_pressed_since_poll_ = false;

  fingers_.report(input);

  const bool connected = joystick_ != nullptr;
  if (connected != written_connected_) input.set_joystick_connected(connected);
  written_connected_ = connected;
  if (connected && axes_changed_.any()) {
    for (int i = 0; i < kJoystickAxisCount; ++i) {
      const auto n = static_cast<size_t>(i);
      if (!axes_changed_[n]) continue;
      if (i < axis_count_)
        input.set_axis(axis_names_[n], axes_[n]);
      else
        input.release_axis(axis_names_[n]);
    }
    axes_changed_.reset();
  }

  if (gyro_rate_ != written_gyro_) input.set_gyro(gyro_rate_);
  written_gyro_ = gyro_rate_;
}

}  // namespace uptilt
