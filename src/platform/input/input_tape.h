#pragma once
// Recording and playing back what the devices write into Input, frame by frame.
//
// A frame of the tape is the devices' side of Input as begin_frame found it after the poll:
// held keys, taps, pointer, button, gyro, joystick presence, this frame's fingers, every named
// axis the devices hold, and the frame time. Written back before the same begin_frame, in the
// same order of frames, from the same starting state (InputState), Input derives exactly the
// frame states it derived when recorded: pressed flags, smoothed keyboard axes and all.

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace uptilt {

using KeyBits = std::bitset<kKeyCount>;

struct TapeAxis {
  std::string name;
  float value = 0;
  bool held = false;
  bool operator==(const TapeAxis&) const = default;
};

inline bool operator==(const Touch& a, const Touch& b) {
  return a.finger_id == b.finger_id && a.position == b.position && a.phase == b.phase;
}

struct InputFrame {
  float dt = 0;  // the unscaled frame time given to begin_frame, seconds
  KeyBits keys;  // held by the devices
  KeyBits taps;
  Vec2 pointer{0};
  Vec3 gyro{0};
  bool button = false;
  bool joystick = false;
  std::vector<Touch> touches;
  std::vector<TapeAxis> axes;  // every axis the devices have named, sorted by name
  bool operator==(const InputFrame&) const = default;
};

// Everything Input carries from one frame into the next, devices' and frame's side.
struct InputState {
  InputFrame device;  // dt unused
  KeyBits frame_keys;
  KeyBits frame_keys_down;
  KeyBits frame_keys_up;
  KeyBits tapped_last_frame;
  Vec2 frame_pointer{0};
  Vec3 frame_gyro{0};
  bool frame_button = false;
  bool frame_joystick = false;
  bool button_down = false;
  bool button_up = false;
  bool gyro_enabled = false;
  std::vector<Touch> frame_touches;
  struct Axis {
    std::string name;
    float frame_value = 0;
    bool frame_held = false;
    bool operator==(const Axis&) const = default;
  };
  std::vector<Axis> frame_axes;  // sorted by name, the same names as device.axes
  std::vector<float> keyboard_values;
  bool operator==(const InputState&) const = default;
};

class InputTape {
 public:
  static InputFrame capture_frame(const Input& input, float dt);
  // The same into `out`, reusing its storage: no allocation once it has held a frame as large.
  static void capture_frame_into(const Input& input, float dt, InputFrame& out);
  // Replaces the devices' side of `input` with the frame's.
  static void apply_frame(Input& input, const InputFrame& frame);
  static InputState capture_state(const Input& input);
  static void restore_state(Input& input, const InputState& state);
};

class InputObserver {
 public:
  virtual ~InputObserver() = default;
  // Inside begin_frame, after the backend's poll, before the frame's state is fixed.
  virtual void device_frame(const Input& input, float dt) = 0;
};

// Plays recorded frames back in order; past the end the devices stay as the last frame left
// them, with no taps and no fingers.
class TapeBackend final : public InputBackend {
 public:
  explicit TapeBackend(const std::vector<InputFrame>* frames) : frames_(frames) {}
  void poll(Input& input) override;
  size_t position() const { return next_; }
  bool finished() const { return next_ >= frames_->size(); }
  void rewind() { next_ = 0; }

 private:
  const std::vector<InputFrame>* frames_;
  size_t next_ = 0;
};

}  // namespace uptilt
