// The frame handler: the seed roll, the keyboard shortcuts, HUD visibility, the settings
// deletion count, the controller warning and, in the generated course, seed entry by key.

#include <string>

#include "flight_screen/flight_screen.h"
#include "hud/GUImanager.h"
#include "hud/seed_text.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

constexpr int kGeneratedCourseScene = 12;
constexpr int32_t kRollFrames = 50;  // 49 numbers shown, the first and the last stored
constexpr float kSettingsResetPresses = 10;

}  // namespace

void GUImanager::update() {
  show_controller_state();
  roll_seed();
  keyboard_shortcuts();
  if (scene().build_index() == kGeneratedCourseScene) seed_keys();
}

void GUImanager::show_controller_state() const {
  if (!controller_warning) return;
  // Read every frame: the input method may change without a reload.
  const bool lost =
      engine().prefs().read(input_method_, keys::default_keyboardinput) == keys::input_controller &&
      !engine().input().joystick_connected();
  controller_warning->set_active(lost);
}

void GUImanager::roll_seed() {
  if (randomcounter <= 0) return;
  --randomcounter;
  const int32_t r = engine().random().range(hud::kRollMin, hud::kRollEnd);
  show_seed(std::to_string(r));
  // The first number is stored at once, so leaving during the roll keeps a new seed; the last
  // one is stored and built.
  if (randomcounter == 49 || randomcounter == 1) write_pref(keys::random_seed, r);
  if (randomcounter == 1) engine().request_reload();
}

void GUImanager::keyboard_shortcuts() {
  const Input& in = engine().input();
  if (in.key_down(Key::c) || in.key_down(Key::space)) change_camera();
  if (in.key_down(Key::r)) resetta();
  if (in.key_down(Key::escape)) quitta();
  if (in.key_down(Key::l)) togglestabilizer();
  if (in.key_down(Key::u)) {
    write_pref(keys::stabilizer, keys::stabilizer_self_leveling);
    Setbutton();
  }
  if (in.key_down(Key::i)) {
    write_pref(keys::stabilizer, keys::stabilizer_acro);
    Setbutton();
  }
  if (in.key_down(Key::o)) {
    write_pref(keys::stabilizer, keys::stabilizer_3d);
    Setbutton();
  }
  if (in.key_down(Key::p)) pausa();
  if (in.key_down(Key::t)) togglerace();
  if (in.key_down(Key::v)) toggle_visibility();
  if (in.key_down(Key::f12)) count_settings_reset();
}

void GUImanager::seed_keys() {
  const Input& in = engine().input();
  if (in.key_down(Key::g) && randomcounter == 0) randomcounter = kRollFrames;
  // Held, not pressed: tried every frame while the key is down.
  const bool enter = in.key(Key::return_key), keypad = in.key(Key::keypad_enter);
  if (!seed_input || !(enter || keypad)) return;
  const auto* field = seed_input->get<InputField>();
  if (!field) return;
  if ((!field->text().empty() && enter) || keypad) apply_seed_text(field->text());
}

void GUImanager::toggle_visibility() {
  GameObject* canvas = find("Canvas");
  auto* group = canvas ? canvas->get<CanvasGroup>() : nullptr;
  if (!group) return;
  // From the present opacity, so a HUD the idle pointer faded out returns with one press.
  flight_screen::canvasalpha = 1 - group->alpha;
  group->alpha = flight_screen::canvasalpha;
}

void GUImanager::count_settings_reset() {
  prefs_reset += 1;
  if (prefs_reset == kSettingsResetPresses) engine().prefs().delete_all();
}

void GUImanager::entered_seed_value() {
  if (!seed_input) return;
  if (const auto* field = seed_input->get<InputField>()) apply_seed_text(field->text());
}

void GUImanager::apply_seed_text(std::string_view text) {
  const int32_t stored = pref(keys::random_seed, keys::default_random_seed);
  const auto seed = hud::parse_seed(text);
  if (!seed || *seed == stored) return;
  write_pref(keys::random_seed, *seed);
  engine().request_reload();
}

void GUImanager::show_seed(const std::string& text) const {
  if (!seed_input) return;
  if (GameObject* hint = seed_input->child("Placeholder"))
    if (auto* t = hint->get<Text>()) t->text = text;
  if (auto* field = seed_input->get<InputField>()) field->set_text(text);
}

}  // namespace uptilt
