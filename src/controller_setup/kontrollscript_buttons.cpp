#include "controller_setup/kontrollscript_buttons.h"

#include "controller_setup/screen_objects.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/engine/operation_calls.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widget_edits.h"
#include "prefs/keys.h"

namespace uptilt {

using controller_setup::kAxisCount;
using controller_setup::kCountdownFrames;
using controller_setup::kMotionToQualify;

namespace {

constexpr int kRestCaptureFrame = 19;
constexpr int kGatherFromFrame = 20;
constexpr int kCalibrationScene = 3;
constexpr int32_t kScaleFloor = 20;
constexpr Vec4 kAssignedGreen{0.21568628f, 0.60784316f, 0.21568628f, 1};

std::string bar_name(int n) {
  return "Button " + std::to_string(n);
}

}  // namespace

void kontrollscript_buttons::inspect(Inspector& in) {
  in.field("spaknummer", spaknummer);
  in.field("bild", std::span<std::string>(bild));
  in.field("joystick_spak_namn", std::span<std::string>(joystick_spak_namn));
  in.field("buttontext", std::span<std::string>(buttontext));
  in.field("already_used", std::span<int32_t>(already_used));
  in.field("paus", paus);
  in.field("xpos", xpos);
  in.field("oldxpos", std::span<float>(oldxpos));
  in.field("grundxpos", std::span<float>(grundxpos));
  in.field("dx", std::span<float>(dx));
  in.field("xpos_max", xpos_max);
  in.field("objekt_xpos_max", objekt_xpos_max);
  in.field("objekt_max_axisnummer", objekt_max_axisnummer);
  in.field("inverterat", inverterat);
  in.field("objekt_xpos_invertera", objekt_xpos_invertera);
  in.field("wait_a_while", wait_a_while);
}

bool kontrollscript_buttons::invoke(std::string_view operation, std::span<const std::string> args,
                                    std::string& error) {
  if (operation == "ClickButton")
    return click_with_identifier(*this, &kontrollscript_buttons::ClickButton, args, error);
  return Component::invoke(operation, args, error);
}

float kontrollscript_buttons::axis(int n) const {
  return engine().input().axis(controller_setup::axis_name(n));
}

void kontrollscript_buttons::start() {
  controller_setup::place(scene(), "Textlinje 1", {-270, -162, 0});
  controller_setup::place(scene(), "Textlinje 2", {-270, -250, 0});
  controller_setup::place(scene(), "Textlinje 3", {-270, -206, 0});
  pictures_.start(scene(), bild);
  for (int n = 1; n <= kAxisCount; ++n) bars_[n] = scene().find(bar_name(n));
  was_connected_ = engine().input().joystick_connected();
}

void kontrollscript_buttons::follow_connection() {
  const bool connected = engine().input().joystick_connected();
  // A controller just plugged in: its rest values are read again, as after the introduction.
  if (connected && !was_connected_) wait_a_while = 0;
  was_connected_ = connected;
}

void kontrollscript_buttons::update() {
  follow_connection();
  const bool connected = was_connected_;
  ++wait_a_while;
  if (wait_a_while == kRestCaptureFrame) {
    for (int n = kAxisCount; n >= 1; --n) {
      const float v = axis(n);
      xpos = v;
      grundxpos[n] = v;
      oldxpos[n] = v;
    }
  }
  if (wait_a_while >= kGatherFromFrame) {
    for (int n = kAxisCount; n >= 1; --n) {
      const float v = axis(n);
      xpos = v;
      if (connected) dx[n] += controller_setup::frame_motion(oldxpos[n], v);
      if (spaknummer < 0) dx[n] = 0;
      oldxpos[n] = v;
      GameObject* bar = bars_[n];
      if (!bar) continue;
      bar->set_local_position({26.0f * static_cast<float>(n) - 280.0f, 40.0f * v - 200.0f, 0});
      if (n != objekt_max_axisnummer) {
        const float g = controller_setup::axis_lit(v, dx[n]) ? controller_setup::kGreyLit
                                                             : controller_setup::kGreyDim;
        ui::set_text_color(bar->child("Text"), {g, g, g, 1});
      }
    }
  }
  if (paus > 0) {
    --paus;
    if (paus == 1) engine().request_load(kCalibrationScene);
  }
}

void kontrollscript_buttons::ClickButton(std::string_view buttonID) {
  if (paus > 0) return;
  if (buttonID == "cancel") {
    engine().request_load(kCalibrationScene);
    return;
  }
  // With no controller every axis reads 0: an assignment now would store a plug event.
  if (spaknummer >= 0 && !engine().input().joystick_connected()) return;
  if (spaknummer == 0) controller_setup::set_active(scene(), "Button_cancel", false);
  pictures_.show_after_press(scene(), bild, spaknummer);
  objekt_max_axisnummer = 0;
  if (spaknummer == -1) {
    spaknummer = 0;
    wait_a_while = 0;
    return;
  }
  // Only the four steps assign; a step set from outside (the console) must not index past them.
  if (spaknummer < 0 || spaknummer > 3) return;
  if (buttonID == "ok")
    detect_moved_axis();
  else
    take_pressed_bar(controller_setup::parse_axis_id(buttonID));
  if (objekt_max_axisnummer == 0) return;
  store_assignment();
}

void kontrollscript_buttons::detect_moved_axis() {
  xpos_max = 0;
  for (int n = kAxisCount; n >= 1; --n) {
    if (already_used[n] == 1) continue;
    const auto c = controller_setup::sign_corrected(axis(n), grundxpos[n]);
    inverterat = c.inverted;
    // Compared by the sign-corrected value, not the deflection; ties go to the lower number,
    // which is examined later.
    if (c.value >= xpos_max && dx[n] > kMotionToQualify) choose(n, c);
    dx[n] = 0;
  }
}

void kontrollscript_buttons::take_pressed_bar(int n) {
  if (n == 0) return;
  const auto c = controller_setup::sign_corrected(axis(n), grundxpos[n]);
  inverterat = c.inverted;
  choose(n, c);
}

void kontrollscript_buttons::choose(int n, const controller_setup::SignCorrected& c) {
  objekt_max_axisnummer = n;
  objekt_xpos_invertera = c.inverted ? 1 : 0;
  xpos_max = c.value;
  objekt_xpos_max = c.value - c.rest;
}

void kontrollscript_buttons::store_assignment() {
  const int n = objekt_max_axisnummer;
  already_used[n] = 1;
  const size_t stick = static_cast<size_t>(spaknummer);
  const std::string& s = joystick_spak_namn[stick];
  PrefStore& prefs = engine().prefs();
  const int32_t m = controller_setup::assigned_scale(objekt_xpos_max, kScaleFloor);
  controller_setup::store_mapping(prefs, s, n, objekt_xpos_invertera, m);
  prefs.write(keys::trim_key(s), controller_setup::assigned_trim(grundxpos[n], m, spaknummer == 0,
                                                                 objekt_xpos_invertera == 1));
  if (GameObject* bar = bars_[n]) {
    GameObject* label = bar->child("Text");
    ui::set_text_color(label, kAssignedGreen);
    ui::set_text(label, buttontext[stick]);
  }
  ++spaknummer;
  if (spaknummer > 3) {
    controller_setup::set_active(scene(), "Button_ok", false);
    paus = kCountdownFrames;
  }
}

}  // namespace uptilt
