#pragma once
// kontrollscript_buttons: the axis-assignment screen (build index 1). The player moves each of
// the four sticks in turn and presses "ok", and the axis that moved most becomes that stick; or
// presses the bar of the wanted axis. Invert flag, scale and trim follow from the axis's rest
// value and its value at the press. After the fourth stick the screen counts 60 frames down
// and opens the trim and scale screen (build index 3); "cancel" before the first assignment
// goes there at once.
//
// A controller plugged in re-captures the rest values 19 frames later, as the introduction
// press does; while none is connected (every axis reads 0) nothing is gathered and assignment
// presses are ignored, so a plug event never turns into a stored mapping.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "controller_setup/axis_rules.h"
#include "controller_setup/screen_objects.h"
#include "platform/engine/component.h"

namespace uptilt {

class GameObject;

class kontrollscript_buttons final : public Component {
  UPTILT_COMPONENT(kontrollscript_buttons)
 public:
  static constexpr int kSlots = controller_setup::kAxisCount + 1;  // index = axis number

  void start() override;
  void update() override;

  // Every button of the screen: "ok", "cancel", or an axis bar's number 1 … 20 in decimal.
  void ClickButton(std::string_view buttonID);

  void inspect(Inspector& in) override;
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

  // ---- Fields, in the order of the data model. ----
  int32_t spaknummer = -1;  // −1 introduction, 0 … 3 the stick being assigned, 4 done
  // Step pictures by name; bild[k + 1] is shown after a press made at step k.
  std::array<std::string, 5> bild;
  std::array<std::string, 4> joystick_spak_namn{"lefthoriz", "leftvert", "righthoriz", "rightvert"};
  std::array<std::string, 4> buttontext{"yaw", "thr", "roll", "pitch"};
  std::array<int32_t, kSlots> already_used{};
  int32_t paus = 0;  // frames left before scene 3 loads
  float xpos = 0;    // last raw axis value read
  std::array<float, kSlots> oldxpos{};
  std::array<float, kSlots> grundxpos{};  // rest values
  std::array<float, kSlots> dx{};         // motion gathered since the last press
  float xpos_max = 0;
  float objekt_xpos_max = 0;  // deflection of the chosen axis from rest
  int32_t objekt_max_axisnummer = 0;
  bool inverterat = false;
  int32_t objekt_xpos_invertera = 0;
  int32_t wait_a_while = 0;  // frames since the scene started or since the introduction press

 private:
  float axis(int n) const;
  void detect_moved_axis();
  void take_pressed_bar(int n);
  // Takes axis n as the stick's, with its sign-corrected value and deflection.
  void choose(int n, const controller_setup::SignCorrected& c);
  void store_assignment();
  void follow_connection();

  bool was_connected_ = false;
  controller_setup::StepImages pictures_;
  std::array<GameObject*, kSlots> bars_{};  // "Button " + n, found at set-up
};

}  // namespace uptilt
