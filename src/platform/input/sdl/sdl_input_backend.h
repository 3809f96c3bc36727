#pragma once
// The window's devices through SDL2: keyboard, mouse, touch, the first joystick and the gyro.
//
// The window loop owns SDL_PollEvent and hands every event to handle_event; Input::begin_frame
// then calls poll, which writes what the events changed since the last frame. Events that are
// not input are ignored, so the loop may hand over all of them.
//
// - Joystick: the first joystick through SDL's raw joystick API (a radio transmitter over USB
//   is one; no game-controller remapping). Its axis n − 1 is "joyaxis0" + n, n = 1 … 20, value
//   −1 … 1. Plugged in or out at any time; when the open one goes, the next one present takes
//   its place.
// - Pointer: frame pixels, origin at the bottom left; the left button is the primary one.
// - Touch: each finger with a small id (the lowest free from 0) and its phase per frame.
//   Without a touch device the mouse stands in for one finger, id kMouseFingerId, while the
//   left button is held.
// - Gyro: the first SDL_SENSOR_GYRO sensor, rad/s about the device's x, y, z; zero without one.
// - A press and release between two frames is seen as held in the first and released in the
//   next, so a short tap is never lost. Losing the window's focus releases everything held.

#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <string>

#include "platform/input/input.h"
#include "platform/input/input_backend.h"
#include "platform/input/sdl/finger_tracker.h"

namespace uptilt {

class SdlInputBackend final : public InputBackend {
 public:
  // The finger id of the mouse standing in for a finger.
  static constexpr int32_t kMouseFingerId = 0;

  // Needs SDL initialised with SDL_INIT_JOYSTICK (and SDL_INIT_SENSOR for the gyro); opens the
  // first joystick and gyro already present.
  SdlInputBackend();
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // The window's size in SDL's window units and the pixels of the frame that fills it (the
  // drawable, or a lower resolution stretched over it), for mapping mouse and finger
  // positions; call whenever either changes (1280 × 720 at 1:1 until called).
  void set_surface(int window_width, int window_height, int frame_width, int frame_height);

  // One event from SDL_PollEvent, in the order polled. Any event may be passed.
  void handle_event(const SDL_Event& event);

  // Writes the changes since the last call into `input`. Called by Input::begin_frame.
  void poll(Input& input) override;

  bool joystick_open() const { return joystick_ != nullptr; }
  bool gyro_open() const { return gyro_ != nullptr; }

 private:
  using KeySet = std::bitset<kKeyCount>;

  void open_joystick(int device_index);
  void close_joystick();
  void on_key(const SDL_KeyboardEvent& e, bool down);
  void on_mouse_button(const SDL_MouseButtonEvent& e, bool down);
  void on_mouse_motion(const SDL_MouseMotionEvent& e);
  void on_finger(const SDL_TouchFingerEvent& e);
  void release_everything();
  Vec2 window_to_pixels(float x, float y) const;
  Vec2 normalised_to_pixels(float x, float y) const;
  bool mouse_is_finger() const;

  // Keyboard: held now, pressed since the last poll, and released again since then (the
  // release is applied after the next poll).
  KeySet held_;
  KeySet pressed_since_poll_;
  KeySet release_after_poll_;
  KeySet written_keys_;  // as last written to Input

  // Pointer.
  Vec2 pointer_{0};
  bool button_ = false;
  bool button_pressed_since_poll_ = false;
  bool button_release_after_poll_ = false;
  bool written_button_ = false;
  bool pointer_moved_ = false;

  // Fingers, and whether the device has shown a touch screen (then the mouse is only a
  // pointer).
  FingerTracker fingers_;
  bool touch_seen_ = false;

  // Joystick.
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID joystick_id_ = -1;
  int axis_count_ = 0;
  std::array<float, kJoystickAxisCount> axes_{};
  std::bitset<kJoystickAxisCount> axes_changed_;
  std::array<std::string, kJoystickAxisCount> axis_names_;  // made once: poll never allocates
  bool written_connected_ = false;

  // Gyro.
  SDL_Sensor* gyro_ = nullptr;
  SDL_SensorID gyro_id_ = -1;
  Vec3 gyro_rate_{0};
  Vec3 written_gyro_{0};

  // Surface mapping.
  float scale_x_ = 1;  // pixels per window unit
  float scale_y_ = 1;
  float drawable_width_ = 1280;  // frame pixels
  float drawable_height_ = 720;
};

}  // namespace uptilt
