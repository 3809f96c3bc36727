// The menu's set-up, frame step, label refreshers and volume handler.

#include <string>

#include "flight_screen/flight_screen.h"
#include "menu/menu_guimanagerscript.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget_edits.h"
#include "prefs/keys.h"

namespace uptilt {

namespace {

constexpr Vec4 kSlate{0.21f, 0.3f, 0.386f, 1};
constexpr Vec4 kRust{0.4f, 0.1f, 0, 1};

// Frames after the start at which the native size is recorded and a half resolution applied:
// late enough for a window or a phone to have settled on its size.
constexpr int32_t kRecordFrame = 100;
constexpr int32_t kSkipFrame = 101;
constexpr int32_t kApplyFrame = 103;

constexpr const char* kControllerOnly[] = {"button_setup", "button_throttlezeroselect",
                                           "button_deadzone"};

struct DeadZoneLook {
  const char* label;
  Vec4 tint;
};
// By "deadzone": off, large, medium, small.
constexpr DeadZoneLook kDeadZones[] = {
    {"Dead\r\nzone\r\nis off", kSlate},
    {"Dead\r\nzone\r\nlarge", kRust},
    {"Dead\r\nzone\r\nmedium", {0.31f, 0.24f, 0.2f, 1}},
    {"Dead\r\nzone\r\nsmall", {0.25f, 0.3f, 0.3f, 1}},
};

}  // namespace

void menu_guimanagerscript::start() {
  Engine& e = engine();
  e.display().cursor_visible = true;
  flight_screen::canvasalpha = 1;
  write_pref(keys::race, keys::race_none);
  e.time().set_time_scale(1);
  e.set_listener_volume(static_cast<float>(pref(keys::soundvolume, keys::default_soundvolume)) /
                        100.0f);
  kvalitet = pref(keys::quality, keys::default_quality);
  update_qualitybuttons();
  update_inputbutton();
  update_throttlezerobutton();
  update_deadzonebutton();
  update_mode_touch_button();
  if (GameObject* s = find("Slidervolume"))
    if (auto* slider = s->get<Slider>())
      slider->set_value(static_cast<float>(pref(keys::soundvolume, keys::default_soundvolume)));
  attach_pictures();
}

void menu_guimanagerscript::update() {
  ++counter;
  const Display& d = engine().display();
  if (counter == kRecordFrame) {
    if (pref(keys::resolutionx, keys::default_resolutionx_record_check) ==
        keys::resolutionx_not_recorded) {
      write_pref(keys::resolutionx, d.width);
      write_pref(keys::resolutiony, d.height);
    }
    if (pref(keys::resolution, keys::default_resolution) == 0)
      ui::set_label(scene(), "button_resolution",
                    d.width == pref(keys::resolutionx, d.width) ? "High" : "Low");
  }
  if (counter == kApplyFrame && pref(keys::resolution, keys::default_resolution) != 0)
    updateresolutionbutton();
  step_scenery_load();
  step_attract();
}

void menu_guimanagerscript::update_inputbutton() {
  keyb_input = pref(keys::keyboardinput, keys::default_keyboardinput);
  struct Look {
    const char* label;
    float controller_alpha;
    float touch_alpha;
  };
  static constexpr Look kLooks[] = {
      {"Input:\r\nUSB Controller", 1, 0},
      {"Input:\r\nTouchscreen controls", 0, 1},
      {"Input: Keyboard\r\n(Not recommended)", 0, 0},
  };
  if (keyb_input < 0 || keyb_input > 2) return;
  const Look& look = kLooks[keyb_input];
  ui::set_label(scene(), "button_inputselect", look.label);
  for (const char* b : kControllerOnly) ui::set_alpha(scene(), b, look.controller_alpha);
  ui::set_alpha(scene(), "button_mode_touch", look.touch_alpha);
}

void menu_guimanagerscript::update_mode_touch_button() {
  mode_touch = pref(keys::mode_touch, keys::default_mode_touch);
  ui::set_label(scene(), "button_mode_touch", "Touch\r\nMode " + std::to_string(mode_touch));
}

void menu_guimanagerscript::update_throttlezerobutton() {
  throttle_zero = pref(keys::throttlezero, keys::default_throttlezero);
  if (throttle_zero == 1) {
    ui::set_label(scene(), "button_throttlezeroselect", "Throttle\r\nzero at\r\nbottom");
    ui::set_tint(scene(), "button_throttlezeroselect", kSlate);
  } else {
    ui::set_label(scene(), "button_throttlezeroselect", "Throttle\r\nzero at\r\ncenter");
    ui::set_tint(scene(), "button_throttlezeroselect", kRust);
  }
}

void menu_guimanagerscript::update_deadzonebutton() {
  const int32_t d = pref(keys::deadzone, keys::default_deadzone);
  if (d < 0 || d > 3) return;
  ui::set_label(scene(), "button_deadzone", kDeadZones[d].label);
  ui::set_tint(scene(), "button_deadzone", kDeadZones[d].tint);
}

void menu_guimanagerscript::update_qualitybuttons() {
  for (int i = 0; i <= 5; ++i) ui::set_alpha(scene(), "button_quality" + std::to_string(i), 0.4f);
  ui::set_alpha(scene(), "button_quality" + std::to_string(kvalitet), 1);
  engine().display().quality = kvalitet;
  write_pref(keys::quality, kvalitet);
}

void menu_guimanagerscript::updateresolutionbutton() {
  const int32_t a = pref(keys::resolution, keys::default_resolution);
  if (counter <= kRecordFrame) {
    // Before the native size is known only the intent shows; frame 103 applies a stored 1.
    if (a == 1) ui::set_label(scene(), "button_resolution", "...go low...");
    if (a == 0) ui::set_label(scene(), "button_resolution", "stay like this...");
    return;
  }
  if (counter == kSkipFrame) return;
  const int32_t w = pref(keys::resolutionx, keys::default_resolutionx_apply);
  const int32_t h = pref(keys::resolutiony, keys::default_resolutiony_apply);
  Display& d = engine().display();
  if (a == 1) {
    d.requested_width = w / 2;
    d.requested_height = h / 2;
    d.fullscreen = true;
    ui::set_label(scene(), "button_resolution",
                  "Low (" + std::to_string(w / 2) + "x" + std::to_string(h / 2) + ")");
  }
  if (a == 0) {
    d.requested_width = w;
    d.requested_height = h;
    d.fullscreen = true;
    ui::set_label(scene(), "button_resolution",
                  "High (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  }
}

void menu_guimanagerscript::setvolume() {
  if (GameObject* s = find("Slidervolume"))
    if (auto* slider = s->get<Slider>())
      write_pref(keys::soundvolume, static_cast<int32_t>(slider->value()));
}

}  // namespace uptilt
