// The fixed step: the order of its phases, the pointer-idle fade and the four stick commands
// from the three input sources (controller axes, touch sticks, keyboard).

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "flight/stick_input.h"
#include "flight_screen/flight_screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

constexpr int32_t kArmingSteps = 20;      // steps 1 … 21 give zero controller throttle
constexpr int32_t kRestCaptureStep = 19;  // the step that records the throttle's rest position
constexpr int32_t kIdleFadeSteps = 400;   // 8 s of idle pointer at 50 steps per second
// Vector equality as the pointer test uses it: squared distance below 1e-10 in 32 bits.
constexpr float kSamePositionSquared = 9.9999994e-11f;

float stick_axis(const TouchControl* stick, const char* axis) {
  return stick ? stick->axis(axis) : 0.0f;
}

}  // namespace

void addforce::fixed_update() {
  read_mode_and_rates();
  pointer_idle_fade();
  if (pref(step_keys_.race, keys::default_race) == keys::race_abort) race_reset();
  if (pref(step_keys_.race, keys::default_race) == keys::race_running && diecounter <= 0) race();
  if (numgates == 0) write_pref(step_keys_.race, keys::race_none);
  if (diecounter > 0) {
    crash_countdown();
    return;
  }
  // tidsskala is always 1, which selects the factor 60: 1.2 at 0.02 s.
  deltatid = engine().time().fixed_delta_time() * 60.0f;
  play_area_bounds();
  throttle_command();
  profile_step();
  thrust_and_ground_effect();
  edge_push();
  yaw_command();
  yaw_torque();
  pitch_command();
  roll_command();
  pitch_roll_torques();
  if (water_check()) return;
  flight_sounds();
}

void addforce::read_mode_and_rates() {
  stabbe = pref(step_keys_.stabilizer, keys::default_stabilizer);
  rates = pref(step_keys_.rates, keys::default_rates);
  rate = flight::rate_multiplier(rates);
}

void addforce::pointer_idle_fade() {
  const Input& input = engine().input();
  gamlamusposition = musposition;
  musposition = Vec3(input.pointer_position(), 0.0f);
  const Vec3 moved = musposition - gamlamusposition;
  if (glm::dot(moved, moved) < kSamePositionSquared && !input.pointer_button_down()) {
    muscounter = flight::count_up(muscounter);
  } else {
    muscounter = 0;
    engine().display().cursor_visible = true;
    set_alpha(kanvasen, 1);
    flight_screen::canvasalpha = 1;
  }
  if (muscounter == kIdleFadeSteps) {
    engine().display().cursor_visible = false;
    if (pref(step_keys_.race, keys::default_race) != keys::race_running) set_alpha(kanvasen, 0);
  }
}

float addforce::stick(Input::AxisName& axis, const std::string& name) {
  if (axis.name() != name) axis = Input::AxisName(name);
  return engine().input().axis(axis);
}

float addforce::controller_command(Input::AxisName& axis, const std::string& name, bool negate_raw,
                                   int32_t inverse, int32_t mul, int32_t trim) {
  float raw = stick(axis, name);
  if (negate_raw) raw = -raw;
  return flight::apply_dead_zone(flight::condition_axis(raw, inverse, mul, trim), deadzone);
}

bool addforce::controller_lost() const {
  return keyb_input == keys::input_controller && !engine().input().joystick_connected();
}

void addforce::throttle_command() {
  const Input& input = engine().input();
  if (controller_lost()) {
    // Failsafe: no thrust, as a real quad that loses its link. Plugging back in arms afresh,
    // so a stick left high gives nothing until it moves from where it rests.
    throttle = 0;
    counter = 0;
    throttlemoved = false;
    return;
  }
  bool fresh = true;  // computed from the sticks this step, not carried over
  if (keyb_input == keys::input_controller) {
    if (counter <= kArmingSteps) {
      throttle = 0;
      ++counter;
      if (counter == kRestCaptureStep)
        oldthrottle = flight::scaled_axis(stick(step_axes_.leftvert, leftvert), leftvert_mul);
    } else {
      const float scaled = flight::scaled_axis(stick(step_axes_.leftvert, leftvert), leftvert_mul);
      throttle = flight::controller_throttle(
          scaled, oldthrottle, throttlemoved, leftvert_inverse, leftvert_trim,
          pref(step_keys_.throttlezero, keys::default_throttlezero), stabbe);
    }
  } else if (keyb_input == keys::input_touch) {
    const bool left =
        flight::throttle_on_left_stick(pref(step_keys_.mode_touch, keys::default_mode_touch));
    const float v =
        flight::clamp_unit(stick_axis(left ? MovementJoystick : MovementJoystickright, "Vertical"));
    throttle = v * 0.5f + 0.5f;
  } else {
    fresh = false;
  }
  if (stabbe == keys::stabilizer_3d) {
    // The mapping of a carried-over throttle (keyboard, or an unknown input method) would
    // compound every step, t ← 2t − 1, and run off to infinity; it already is a command.
    if (fresh) throttle = flight::throttle_3d(throttle);
    if (throttle > 0.0f) armed3d = 1;
  }
  if (keyb_input == keys::input_keyboard)
    throttle = flight::keyboard_throttle(throttle, input.key(Key::w), input.key(Key::s));
}

void addforce::yaw_command() {
  if (controller_lost()) {
    yaw = 0;
  } else if (keyb_input == keys::input_controller) {
    yaw = controller_command(step_axes_.lefthoriz, lefthoriz, true, lefthoriz_inverse,
                             lefthoriz_mul, lefthoriz_trim);
  } else if (keyb_input == keys::input_touch) {
    const bool left =
        flight::yaw_on_left_stick(pref(step_keys_.mode_touch, keys::default_mode_touch));
    yaw = flight::clamp_unit(
        stick_axis(left ? MovementJoystick : MovementJoystickright, "Horizontal"));
  } else if (keyb_input == keys::input_keyboard) {
    yaw = flight::clamp_unit(engine().input().axis(step_axes_.yaw));
  }
}

void addforce::pitch_command() {
  if (controller_lost()) {
    pitch = 0;
  } else if (keyb_input == keys::input_controller) {
    pitch = controller_command(step_axes_.rightvert, rightvert, false, rightvert_inverse,
                               rightvert_mul, rightvert_trim);
  } else if (keyb_input == keys::input_touch) {
    const bool left =
        flight::pitch_on_left_stick(pref(step_keys_.mode_touch, keys::default_mode_touch));
    pitch =
        flight::clamp_unit(stick_axis(left ? MovementJoystick : MovementJoystickright, "Vertical"));
  } else if (keyb_input == keys::input_keyboard) {
    pitch = flight::clamp_unit(engine().input().axis(step_axes_.pitch));
  }
}

void addforce::roll_command() {
  if (controller_lost()) {
    aileron = 0;
  } else if (keyb_input == keys::input_controller) {
    aileron = controller_command(step_axes_.righthoriz, righthoriz, false, righthoriz_inverse,
                                 righthoriz_mul, righthoriz_trim);
  } else if (keyb_input == keys::input_touch) {
    const bool left =
        flight::roll_on_left_stick(pref(step_keys_.mode_touch, keys::default_mode_touch));
    aileron = flight::touch_roll(
        stick_axis(left ? MovementJoystick : MovementJoystickright, "Horizontal"));
  } else if (keyb_input == keys::input_keyboard) {
    aileron = -flight::clamp_unit(engine().input().axis(step_axes_.roll));
  }
}

}  // namespace uptilt
