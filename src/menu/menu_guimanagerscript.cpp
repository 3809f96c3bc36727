#include "menu/menu_guimanagerscript.h"

#include <array>
#include <utility>

#include "menu/menu_pictures.h"
#include "pilot/demo.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/engine/operation_calls.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "prefs/keys.h"

namespace uptilt {

namespace {

struct Scenery {
  std::string_view id;
  std::string_view button;
  int build_index;
};
constexpr std::array<Scenery, 7> kSceneries = {{
    {"desert", "button_desert", 6},
    {"island", "button_island", 7},
    {"meadow", "button_meadow", 8},
    {"playground", "button_playground", 9},
    {"carpark", "button_carpark", 13},
    {"twotowers", "button_twotowers", 11},
    {"generator", "button_generator", 12},
}};

constexpr float kAttractAfter = 60;  // s without input on the menu
// The scenery the next attract run flies; the menu is built anew each time, this stays.
size_t next_attract = 0;

constexpr int kSetupScene = 1;
constexpr int kSettingsScene = 2;

}  // namespace

void menu_guimanagerscript::inspect(Inspector& in) {
  in.field("loadingbild", loadingbild);
  in.field("logoimage", logoimage);
  in.field("helpscreenimage", helpscreenimage);
  in.field("kvalitet", kvalitet);
  in.field("keyb_input", keyb_input);
  in.field("throttle_zero", throttle_zero);
  in.field("mode_touch", mode_touch);
  in.field("helpscreen", helpscreen);
  in.field("counter", counter);
}

void menu_guimanagerscript::ClickButton(std::string_view buttonID) {
  // Independent tests in this order, not a chain: every entry that matches runs.
  for (const Scenery& s : kSceneries)
    if (buttonID == s.id) load_scenery(s.button, s.build_index);

  if (buttonID == "inputselect") {
    // Cycles controller ↔ touch only; a stored keyboard (2) becomes controller.
    const int32_t k = pref(keys::keyboardinput, keys::default_keyboardinput);
    keyb_input = k >= 1 ? keys::input_controller : k + 1;
    write_pref(keys::keyboardinput, keyb_input);
    update_inputbutton();
  }
  // Desktop addition: the input button never selects the keyboard, this one does.
  if (buttonID == "keyboard") {
    write_pref(keys::keyboardinput, keys::input_keyboard);
    update_inputbutton();
  }

  const int32_t input = pref(keys::keyboardinput, keys::default_keyboardinput);
  if (buttonID == "setup" && input == keys::input_controller) engine().request_load(kSetupScene);
  if (buttonID == "throttlezeroselect" && input == keys::input_controller) {
    const int32_t t = pref(keys::throttlezero, keys::default_throttlezero);
    throttle_zero = t == 1 ? 0 : 1;
    write_pref(keys::throttlezero, throttle_zero);
    update_throttlezerobutton();
  }
  if (buttonID == "deadzone" && input == keys::input_controller) {
    const int32_t d = pref(keys::deadzone, keys::default_deadzone);
    write_pref(keys::deadzone, d >= 0 && d <= 2 ? d + 1 : 0);
    update_deadzonebutton();
  }
  if (buttonID == "mode_touch" && input == keys::input_touch) {
    // C++'s % takes the sign of the dividend, as the cycle asks: 0 → 1, −1 → 0.
    const int32_t m = pref(keys::mode_touch, keys::default_mode_touch);
    write_pref(keys::mode_touch, m % 4 + 1);
    update_mode_touch_button();
  }
  if (buttonID == "settings") engine().request_load(kSettingsScene);
  if (buttonID.size() == 9 && buttonID.starts_with("quality_") && buttonID[8] >= '0' &&
      buttonID[8] <= '5') {
    kvalitet = buttonID[8] - '0';
    update_qualitybuttons();
  }
  if (buttonID == "help") {
    const bool was_shown = helpscreen;
    helpscreen = !helpscreen;
    show("Image", was_shown ? logoimage : helpscreenimage);
  }
  if (buttonID == "resolution") {
    const int32_t r = pref(keys::resolution, keys::default_resolution);
    write_pref(keys::resolution, r >= 1 ? 0 : r + 1);
    updateresolutionbutton();
  }
  if (buttonID == "quit") {
    // 3D mode needs arming from the HUD; the next launch starts in acro instead.
    if (pref(keys::stabilizer, keys::default_stabilizer) == keys::stabilizer_3d)
      write_pref(keys::stabilizer, keys::stabilizer_acro);
    // The next launch records the native screen size afresh.
    write_pref(keys::resolutionx, keys::resolutionx_not_recorded);
    engine().quit();
  }
}

void menu_guimanagerscript::load_scenery(std::string_view button, int build_index) {
  show(button, loadingbild);
  // A click arrives between frames; the first frame step after it lets that frame draw the
  // loading picture, the second asks for the load, which ends that frame.
  pending_ = {std::string(button), build_index, 2, false};
}

void menu_guimanagerscript::step_scenery_load() {
  if (pending_.button.empty()) return;
  if (!pending_.requested) {
    if (--pending_.frames_left > 0) return;
    pending_.requested = true;
    engine().request_load(pending_.build_index);
    return;
  }
  // A successful load would have ended this component before this frame.
  if (GameObject* b = find(pending_.button)) {
    if (auto* button = b->get<Button>()) button->interactable = false;
    for (const Scenery& s : kSceneries)
      if (s.button == pending_.button) show(s.button, "preview_" + std::string(s.id));
  }
  pending_ = {};
}

void menu_guimanagerscript::step_attract() {
  if (activity_.seen(engine().input())) idle_seconds_ = 0;
  idle_seconds_ += engine().time().delta_time();
  // A hair under the minute: sixty seconds of frames add up to a little less in floats.
  if (idle_seconds_ < kAttractAfter - 1e-3f || !pending_.button.empty()) return;
  idle_seconds_ = 0;
  DemoSettings demo;
  demo.scene = kSceneries[next_attract].build_index;
  demo.attract = true;
  std::string error;
  if (start_demo(engine(), demo, error)) next_attract = (next_attract + 1) % kSceneries.size();
}

bool menu_guimanagerscript::invoke(std::string_view operation, std::span<const std::string> args,
                                   std::string& error) {
  if (operation == "ClickButton")
    return click_with_identifier(*this, &menu_guimanagerscript::ClickButton, args, error);
  if (operation == "setvolume") {
    // The slider passes its new value; the slider itself is the source either way.
    if (args.size() > 1) {
      error = "menu_guimanagerscript.setvolume takes the slider's value or nothing";
      return false;
    }
    setvolume();
    return true;
  }
  static constexpr std::array<NamedAction<menu_guimanagerscript>, 6> kActions = {{
      {"update_inputbutton", &menu_guimanagerscript::update_inputbutton},
      {"update_mode_touch_button", &menu_guimanagerscript::update_mode_touch_button},
      {"update_throttlezerobutton", &menu_guimanagerscript::update_throttlezerobutton},
      {"update_deadzonebutton", &menu_guimanagerscript::update_deadzonebutton},
      {"update_qualitybuttons", &menu_guimanagerscript::update_qualitybuttons},
      {"updateresolutionbutton", &menu_guimanagerscript::updateresolutionbutton},
  }};
  return invoke_action(*this, kActions, operation, args, error);
}

std::shared_ptr<Image2D> menu_guimanagerscript::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) it = pictures_.emplace(name, menu_pictures::make(name)).first;
  return it->second;
}

void menu_guimanagerscript::show(std::string_view object, const std::string& name) {
  if (GameObject* o = find(object))
    if (auto* image = o->get<Image>()) {
      // A name without a drawing of ours is a shape the toolkit draws.
      if (auto pixels = picture(name))
        show_picture(*image, name, std::move(pixels));
      else
        image->picture = name;
    }
}

void menu_guimanagerscript::attach_pictures() {
  // Every picture the scene names that the menu draws itself: backdrop, previews.
  for (GameObject* o : scene().objects())
    if (auto* image = o->get<Image>())
      if (auto pixels = picture(image->picture)) show_picture(*image, image->picture, pixels);
  show("Image", helpscreen ? helpscreenimage : logoimage);
}

GameObject* menu_guimanagerscript::find(std::string_view name) const {
  return scene().find(name);
}

int32_t menu_guimanagerscript::pref(std::string_view key, int32_t default_value) const {
  return engine().prefs().read(key, default_value);
}

void menu_guimanagerscript::write_pref(std::string_view key, int32_t value) const {
  engine().prefs().write(key, value);
}

}  // namespace uptilt
