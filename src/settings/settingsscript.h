#pragma once
// settingsscript: the settings screen (scene 2). Thirteen sliders for the flight parameters and
// the eye separation, two demonstration quads that spin under the chosen settings with their
// rates in the yaw and pitch/roll labels, a picture of the FPV camera's tilt, the expo graph,
// the view and sound toggles, presets, reset, two user slots and "back". Slider positions reach
// the store only through "back" or a slot save; toggles and presets write at once.
//
// The class is split over the files of this folder:
//   settingsscript.cpp  field listing, operations by name, click dispatch, set-up, the step
//   presets.cpp         presets, reset and the user slots
//   toggles.cpp         the view and sound toggles and their labels
//   expo_graph.cpp      the graph's pictures (pure drawing)
//   keyboard_focus.cpp  focus, arrows and Return over the screen's controls
//   pilot_panel.cpp     the rates and profile panel; rate_graph.cpp draws its curve

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "prefs/keys.h"
#include "settings/keyboard_focus.h"
#include "settings/pilot_panel.h"
#include "settings/slider_table.h"

namespace uptilt {

namespace settings {
// An on/off option of the screen: its key (also the button identifier), the key's reader
// default, the button object and the label for each state.
struct ToggleOption {
  std::string_view key;
  int32_t default_value;
  std::string_view button;
  std::string_view on_text;
  std::string_view off_text;
};
}  // namespace settings

class GameObject;
class Image2D;
class Slider;

class settingsscript final : public Component {
  UPTILT_COMPONENT(settingsscript)
 public:
  // Makes the expo graph's two pictures and puts them on "expograf_grund" and "expograf".
  void awake() override;
  // Set-up, once before the first frame.
  void start() override;
  // The per-step refresh: demonstration quads, readouts, camera picture, labels, expo graph.
  void fixed_update() override;
  // Keyboard focus and the focus outline; runs every frame.
  void update() override;

  // The operation every button of the screen calls; identifiers matching no case do nothing.
  void ClickButton(std::string_view buttonID);

  // Draws the stick curve of current_expo_ny and current_superexpo into the graph.
  void rita_expo_graf();

  // Toggle label refreshes, one per option.
  void update_motionblurbutton();
  void update_autozoombutton();
  void update_groundsoundbutton();
  void update_sbsbutton();
  void update_gyrobutton();
  void update_stereobutton();
  void update_sbs_stretchedbutton();

  void inspect(Inspector& in) override;
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

 private:
  // "back": every slider stored truncated, one flush, then the main menu.
  void back();
  void apply_preset(std::span<const int32_t> values);
  void load_user_slot(keys::UserSlot slot);
  void save_user_slot(keys::UserSlot slot);
  // The toggle cases of ClickButton, in their order (toggles.cpp).
  void click_toggle(std::string_view buttonID);
  void refresh_option(const settings::ToggleOption& option);
  void write_labels(float yaw_rate, float roll_rate);

  // Scene helpers; each does nothing (or gives 0) when the object or its part is missing.
  Slider* slider(size_t index) const;
  float slider_value(size_t index) const;
  int32_t pref(std::string_view key, int32_t default_value) const;
  void write_pref(std::string_view key, int32_t value) const;

  // ---- Fields, in the order of the data model. ----
  GameObject* quad_yaw = nullptr;     // "qav250_yaw"
  GameObject* quad_cyclic = nullptr;  // "qav250_cyclic"
  float deltatid = 0;                 // fixed-step length × 60
  int32_t tidsskala = 2;              // 1 after set-up: the factor 60
  float current_expo_ny = 0.5f;
  float current_superexpo = 0.5f;
  float last_expo_ny = 0.4f;
  float last_superexpo = 0.4f;
  std::shared_ptr<Image2D> grund_expotextur;  // the empty graph
  std::shared_ptr<Image2D> expotextur;        // the graph on screen

  // Drawings of the graph since the scene started; shows that unchanged amounts draw nothing.
  int32_t expo_drawings = 0;
  // The name of the control with keyboard focus; empty for none.
  std::string focus;
  Slider* sliders_[settings::kSliders] = {};
  // The number each label shows; NaN until first written, so the first refresh writes all.
  std::array<float, settings::kFlightSliders> shown_ = make_unshown();
  static constexpr std::array<float, settings::kFlightSliders> make_unshown() {
    std::array<float, settings::kFlightSliders> a{};
    a.fill(std::numeric_limits<float>::quiet_NaN());
    return a;
  }
  settings::KeyboardFocus focus_;
  // Rate curves and flight profiles, beside the screen's own controls.
  settings::PilotPanel pilot_;
};

}  // namespace uptilt
