#include "controller_setup/joystick_trim.h"

#include <algorithm>
#include <cstdint>

#include "controller_setup/axis_rules.h"
#include "controller_setup/screen_objects.h"
#include "flight/stick_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/engine/operation_calls.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "prefs/keys.h"

namespace uptilt {

namespace {

constexpr int kMenuScene = 0;
constexpr float kCircleTravel = 225;  // reference pixels for a reading of 1
constexpr float kDegreesPerUnit = 90;
constexpr Vec3 kQuadPlace{497, 334.3f, -358};

}  // namespace

std::array<joystick_trim::StickFields, 4> joystick_trim::sticks() {
  return {{
      {&lefthoriz, &lefthoriz_inverse, &lefthoriz_mul, &lefthoriz_trim, "lefthorizontalscale",
       "lefthorizontaltrim", "lefthoriz_inverse"},
      {&leftvert, &leftvert_inverse, &leftvert_mul, &leftvert_trim, "leftverticalscale",
       "leftverticaltrim", "leftvert_inverse"},
      {&righthoriz, &righthoriz_inverse, &righthoriz_mul, &righthoriz_trim, "righthorizontalscale",
       "righthorizontaltrim", "righthoriz_inverse"},
      {&rightvert, &rightvert_inverse, &rightvert_mul, &rightvert_trim, "rightverticalscale",
       "rightverticaltrim", "rightvert_inverse"},
  }};
}

void joystick_trim::inspect(Inspector& in) {
  in.field("joystick_spak_namn", std::span<std::string>(joystick_spak_namn));
  in.field("lefthoriz", lefthoriz);
  in.field("leftvert", leftvert);
  in.field("righthoriz", righthoriz);
  in.field("rightvert", rightvert);
  in.field("lefthoriz_inverse", lefthoriz_inverse);
  in.field("leftvert_inverse", leftvert_inverse);
  in.field("righthoriz_inverse", righthoriz_inverse);
  in.field("rightvert_inverse", rightvert_inverse);
  in.field("lefthoriz_mul", lefthoriz_mul);
  in.field("leftvert_mul", leftvert_mul);
  in.field("righthoriz_mul", righthoriz_mul);
  in.field("rightvert_mul", rightvert_mul);
  in.field("lefthoriz_trim", lefthoriz_trim);
  in.field("leftvert_trim", leftvert_trim);
  in.field("righthoriz_trim", righthoriz_trim);
  in.field("rightvert_trim", rightvert_trim);
  in.field("i", i);
  in.field("throttle", throttle);
  in.field("yaw", yaw);
  in.field("pitch", pitch);
  in.field("aileron", aileron);
  in.field("quad", quad);
}

bool joystick_trim::invoke(std::string_view operation, std::span<const std::string> args,
                           std::string& error) {
  if (operation == "ClickButton")
    return click_with_identifier(*this, &joystick_trim::ClickButton, args, error);
  static constexpr std::array<NamedAction<joystick_trim>, 1> kActions = {{
      {"initsliders", &joystick_trim::initsliders},
  }};
  return invoke_action(*this, kActions, operation, args, error);
}

void joystick_trim::start() {
  const PrefStore& prefs = engine().prefs();
  auto fields = sticks();
  for (size_t k = 0; k < fields.size(); ++k) {
    i = prefs.read(keys::sticks[k].name, keys::sticks[k].default_axis);
    *fields[k].axis = keys::joyaxis_name(i);
  }
  for (size_t k = 0; k < fields.size(); ++k)
    *fields[k].inverse =
        prefs.read(keys::invertera_key(keys::sticks[k].name), keys::default_invertera);
  initsliders();
  quad = scene().find("qav250");
}

void joystick_trim::initsliders() {
  const PrefStore& prefs = engine().prefs();
  auto fields = sticks();
  // Each field takes its slider's value after the slider has clamped it to its range, as the
  // frame step will read it: a stored scale of 0 must not reach the pipeline's division even
  // for the first frame.
  for (size_t k = 0; k < fields.size(); ++k) {
    *fields[k].mul =
        prefs.read(keys::multiplicera_key(keys::sticks[k].name), keys::default_multiplicera);
    set_slider(fields[k].scale_slider, *fields[k].mul);
    *fields[k].mul = slider_value(fields[k].scale_slider, *fields[k].mul);
  }
  for (size_t k = 0; k < fields.size(); ++k) {
    *fields[k].trim = prefs.read(keys::trim_key(keys::sticks[k].name), keys::default_trim);
    set_slider(fields[k].trim_slider, *fields[k].trim);
    *fields[k].trim = slider_value(fields[k].trim_slider, *fields[k].trim);
  }
}

float joystick_trim::reading(const StickFields& s, bool negate_raw) const {
  float raw = engine().input().axis(*s.axis);
  if (negate_raw) raw = -raw;
  // The flight step's own pipeline, without its clamp: this screen shows readings beyond ±1.
  return flight::stick_pipeline(raw, *s.inverse, *s.mul, *s.trim);
}

void joystick_trim::update() {
  auto fields = sticks();
  throttle = reading(fields[1], false);
  yaw = reading(fields[0], true);
  pitch = reading(fields[3], false);
  aileron = reading(fields[2], false);
  controller_setup::place(scene(), "leftcircle",
                          {kCircleTravel * yaw - 340, kCircleTravel * throttle + 40, 0});
  controller_setup::place(scene(), "rightcircle",
                          {340 - kCircleTravel * aileron, kCircleTravel * pitch + 40, 0});
  for (auto& s : fields) *s.mul = slider_value(s.scale_slider, *s.mul);
  for (auto& s : fields) *s.trim = slider_value(s.trim_slider, *s.trim);
  if (quad) {
    quad->set_euler({kDegreesPerUnit * pitch, kDegreesPerUnit * yaw, kDegreesPerUnit * aileron});
    quad->set_position({kQuadPlace.x, throttle + kQuadPlace.y, kQuadPlace.z});
  }
}

void joystick_trim::ClickButton(std::string_view buttonID) {
  if (buttonID == "OK") store_and_leave();
  if (buttonID == "reset") initsliders();
  for (auto& s : sticks()) {
    if (buttonID != s.invert_id) continue;
    // In 64 bits: a stored flag far outside 0 and 1 must not overflow.
    *s.inverse = static_cast<int32_t>(
        std::clamp<int64_t>(1 - static_cast<int64_t>(*s.inverse), INT32_MIN, INT32_MAX));
    *s.trim = -*s.trim;
    set_slider(s.trim_slider, *s.trim);
  }
}

void joystick_trim::store_and_leave() {
  PrefStore& prefs = engine().prefs();
  auto fields = sticks();
  for (size_t k = 0; k < fields.size(); ++k)
    prefs.write(keys::multiplicera_key(keys::sticks[k].name), *fields[k].mul);
  for (size_t k = 0; k < fields.size(); ++k)
    prefs.write(keys::trim_key(keys::sticks[k].name), *fields[k].trim);
  for (size_t k = 0; k < fields.size(); ++k)
    prefs.write(keys::invertera_key(keys::sticks[k].name), *fields[k].inverse);
  std::string error;
  if (!prefs.flush(&error)) engine().log().error("controller settings not saved: " + error);
  engine().request_load(kMenuScene);
}

void joystick_trim::set_slider(std::string_view name, int32_t value) const {
  if (GameObject* o = scene().find(name))
    if (auto* slider = o->get<Slider>()) slider->set_value(static_cast<float>(value));
}

int32_t joystick_trim::slider_value(std::string_view name, int32_t fallback) const {
  if (GameObject* o = scene().find(name))
    if (auto* slider = o->get<Slider>()) return controller_setup::truncate_to_int(slider->value());
  return fallback;
}

}  // namespace uptilt
