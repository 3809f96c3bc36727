#include "hud/GUImanager.h"

#include <array>

#include "flight/addforce.h"
#include "flight_screen/flight_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/engine/operation_calls.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "prefs/keys.h"

namespace uptilt {

void GUImanager::inspect(Inspector& in) {
  in.field("cam1", cam1);
  in.field("cam2", cam2);
  in.field("sbscam_left", sbscam_left);
  in.field("sbscam_right", sbscam_right);
  in.field("sbsgroundcam_left", sbsgroundcam_left);
  in.field("sbsgroundcam_right", sbsgroundcam_right);
  in.field("paus", paus);
  in.field("prefs_reset", prefs_reset);
  in.field("kamera", kamera);
  in.field("sbs", sbs);
  in.field("randomcounter", randomcounter);
  in.field("seed_input", seed_input);
  in.field("canvasalpha", flight_screen::canvasalpha);
}

void GUImanager::ClickButton(std::string_view buttonID) {
  // Independent tests in this order, not a chain: every entry that matches runs.
  if (buttonID == "camera") change_camera();
  if (buttonID == "stabtoggle") togglestabilizer();
  if (buttonID == "rates") togglerates();
  if (buttonID == "pause") pausa();
  if (buttonID == "reset") resetta();
  if (buttonID == "quit") quitta();
  if (buttonID == "race") togglerace();
  if (buttonID == "laps" && pref(keys::race, keys::default_race) == keys::race_none) togglelaps();
  if (buttonID == "randomize" && randomcounter == 0) randomcounter = 50;
}

bool GUImanager::invoke(std::string_view operation, std::span<const std::string> args,
                        std::string& error) {
  if (operation == "ClickButton")
    return click_with_identifier(*this, &GUImanager::ClickButton, args, error);
  if (operation == "entered_seed_value") {
    if (args.size() > 1) {
      error = "GUImanager.entered_seed_value takes the field's text or nothing";
      return false;
    }
    if (args.empty())
      entered_seed_value();
    else
      apply_seed_text(args[0]);
    return true;
  }
  static constexpr std::array<NamedAction<GUImanager>, 12> kActions = {{
      {"Setcamera", &GUImanager::Setcamera},
      {"Setbutton", &GUImanager::Setbutton},
      {"Setbuttonrates", &GUImanager::Setbuttonrates},
      {"Setbuttonlaps", &GUImanager::Setbuttonlaps},
      {"change_camera", &GUImanager::change_camera},
      {"togglestabilizer", &GUImanager::togglestabilizer},
      {"togglerates", &GUImanager::togglerates},
      {"togglelaps", &GUImanager::togglelaps},
      {"togglerace", &GUImanager::togglerace},
      {"pausa", &GUImanager::pausa},
      {"resetta", &GUImanager::resetta},
      {"quitta", &GUImanager::quitta},
  }};
  return invoke_action(*this, kActions, operation, args, error);
}

GameObject* GUImanager::find(std::string_view name) const {
  return scene().find(name);
}

void GUImanager::set_armed3d(float value) const {
  if (GameObject* quad = find("qav250"))
    if (auto* flight = quad->get<addforce>()) flight->armed3d = value;
}

int32_t GUImanager::pref(std::string_view key, int32_t default_value) const {
  return engine().prefs().read(key, default_value);
}

void GUImanager::write_pref(std::string_view key, int32_t value) const {
  engine().prefs().write(key, value);
}

float GUImanager::stored_volume() const {
  return static_cast<float>(pref(keys::soundvolume, keys::default_soundvolume)) / 100.0f;
}

}  // namespace uptilt
