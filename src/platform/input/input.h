#pragma once
// The input service: named axes, keys, pointer, touches, gyro and the joystick's presence.
//
// Two sides. Components read the state of the current frame, which begin_frame fixes once at
// the start of every frame; nothing a backend writes is seen before the next begin_frame, so a
// frame reads one consistent picture and a scripted run is reproducible. Backends (the window's
// devices, the console's script) write the devices' state at any time between frames.
//
// Keyboard axes, computed from held keys (positive keys / negative keys):
//   "Horizontal"       D, Right / A, Left
//   "Vertical"         W, Up / S, Down
//   "LeftHorizontal"   D / A             (yaw)
//   "RightVertical"    Up / Down         (pitch: Up gives +1)
//   "RightHorizontal"  Right / Left      (roll)
// Each moves towards its target (+1, −1, or 0 when neither or both sides are held) at 3 units/s,
// jumps to 0 first when the target has the opposite sign, and falls back to 0 at 3 units/s.
// A value held for the same name with set_axis wins over the keys.
//
// Controller axes: "joyaxis0" followed by n (n = 1 … 20, "joyaxis01" … "joyaxis020") is raw
// axis n − 1 of the first joystick, −1 … 1, held as written by the backend; all of them read 0
// while no joystick is connected.

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input_backend.h"
#include "platform/input/keys.h"

namespace uptilt {

enum class TouchPhase : uint8_t { began, moved, stationary, ended };

struct Touch {
  int32_t finger_id = 0;
  Vec2 position{0};  // pixels, origin at the bottom left
  TouchPhase phase = TouchPhase::began;
};

inline constexpr int kJoystickAxisCount = 20;
// "joyaxis0" followed by n in decimal: the name of controller axis n (1 … 20).
std::string joystick_axis_name(int n);

class InputObserver;

class Input {
  struct NamedAxis;

 public:
  // An axis read every step. axis() of it reads what axis() of its text reads, and looks the
  // text up again only when a new name was held since or another Input is read.
  class AxisName {
   public:
    explicit AxisName(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

   private:
    friend class Input;
    std::string name_;
    mutable uint64_t seen_ = 0;  // the Input's revision at the last lookup; 0: none yet
    mutable const NamedAxis* axis_ = nullptr;
  };

  Input();
  // Remembered axes point into it.
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- Read by components: the state of the current frame. ----

  // A named axis; 0 for a name that is neither held nor a keyboard axis.
  float axis(std::string_view name) const;
  float axis(const AxisName& name) const {
    if (name.seen_ != revision_) {
      name.axis_ = find_axis(name.name_);
      name.seen_ = revision_;
    }
    return axis_value(name.axis_);
  }

  bool key(Key k) const { return keys_[index(k)]; }            // held this frame
  bool key_down(Key k) const { return keys_down_[index(k)]; }  // pressed in this frame
  bool key_up(Key k) const { return keys_up_[index(k)]; }      // released in this frame

  // Pixels, origin at the bottom left of the drawable area.
  Vec2 pointer_position() const { return frame_.pointer; }
  bool pointer_button() const { return frame_.button; }      // primary button held
  bool pointer_button_down() const { return button_down_; }  // went down in this frame
  bool pointer_button_up() const { return button_up_; }      // went up in this frame

  // Fingers of this frame, in the order the backend reported them.
  std::span<const Touch> touches() const { return frame_touches_; }

  // Rotation rate about the device's x, y, z axes, rad/s; zero without a sensor or while the
  // gyroscope is switched off.
  Vec3 gyro_rate() const { return gyro_enabled_ ? frame_.gyro : Vec3{0}; }
  // Asks the device to run its gyroscope; a component may call it at any time.
  void set_gyro_enabled(bool on) { gyro_enabled_ = on; }
  bool gyro_enabled() const { return gyro_enabled_; }

  bool joystick_connected() const { return frame_.joystick; }

  // ---- Written by backends between frames; seen from the next begin_frame on. ----

  // Holds a named axis at `value` until changed or released.
  void set_axis(std::string_view name, float value);
  // Stops holding a named axis: a keyboard axis follows its keys again, any other reads 0.
  void release_axis(std::string_view name);
  void set_key(Key k, bool held) { device_keys_[index(k)] = held; }
  // Pressed in the next frame only, released after it. Tapping a key that is held changes
  // nothing; a tap in the frame after a tap is a fresh press.
  void tap(Key k) { taps_[index(k)] = true; }
  void set_pointer(Vec2 pixels) { device_.pointer = pixels; }
  void set_pointer_button(bool held) { device_.button = held; }
  // A finger for the next frame only.
  void push_touch(const Touch& touch) { device_touches_.push_back(touch); }
  void set_gyro(Vec3 radians_per_second) { device_.gyro = radians_per_second; }
  // Held joystick axis values are kept while unplugged and read again when plugged back.
  void set_joystick_connected(bool connected) { device_.joystick = connected; }

  // The backend polled by begin_frame; null for none. Not owned.
  void set_backend(InputBackend* backend) { backend_ = backend; }
  InputBackend* backend() const { return backend_; }
  // Told every frame what the devices wrote, after the poll (a recorder); null for none.
  void set_observer(InputObserver* observer) { observer_ = observer; }

  // Once at the start of every frame, before any component runs: polls the backend, fixes the
  // frame's state, derives pressed/released flags against the previous frame and advances the
  // keyboard axes by `unscaled_dt` seconds (the frame time, not scaled by the game clock).
  void begin_frame(float unscaled_dt);

 private:
  friend class InputTape;
  using KeySet = std::bitset<kKeyCount>;
  static size_t index(Key k) { return static_cast<size_t>(k); }

  struct NamedAxis {
    float device_value = 0;
    float frame_value = 0;
    bool device_held = false;
    bool frame_held = false;
    bool joystick = false;  // a controller axis: masked while no joystick is connected
    int keyboard = -1;      // index into keyboard_values_, or −1
  };
  struct DeviceState {
    Vec2 pointer{0};
    Vec3 gyro{0};
    bool button = false;
    bool joystick = false;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void advance_keyboard_axes(float dt);
  const NamedAxis* find_axis(std::string_view name) const;
  float axis_value(const NamedAxis* axis) const;

  InputBackend* backend_ = nullptr;
  InputObserver* observer_ = nullptr;
  // Written by backends.
  KeySet device_keys_;
  KeySet taps_;
  DeviceState device_;
  std::vector<Touch> device_touches_;
  // The current frame.
  KeySet keys_;
  KeySet keys_down_;
  KeySet keys_up_;
  KeySet tapped_last_frame_;
  DeviceState frame_;
  bool button_down_ = false;
  bool button_up_ = false;
  std::vector<Touch> frame_touches_;
  bool gyro_enabled_ = false;
  // Entries are never removed, so a remembered axis stays valid; a new one changes revision_,
  // which is unique among every Input of the process.
  std::unordered_map<std::string, NamedAxis, NameHash, std::equal_to<>> axes_;
  std::vector<NamedAxis*> axis_list_;  // every entry of axes_, for begin_frame's pass
  std::vector<float> keyboard_values_;
  uint64_t revision_;
};

}  // namespace uptilt
