#pragma once
// kontrollscript: the quick assignment screen. Each press of its one button takes the axis that
// moved and stands furthest from zero as the next stick, with the invert flag from its sign and
// the scale from its size; no rest values and no trim. After the fourth stick it counts 60
// frames down and returns to the main menu. No other screen opens its scene.
//
// As on the full screen, a press while no controller is connected is ignored, and no motion is
// gathered then, so pulling the plug never stores a mapping.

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

class kontrollscript final : public Component {
  UPTILT_COMPONENT(kontrollscript)
 public:
  static constexpr int kSlots = controller_setup::kAxisCount + 1;  // index = axis number

  void start() override;
  void update() override;
  // The screen's one button.
  void ClickButton();

  void inspect(Inspector& in) override;
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

  // ---- Fields, in the order of the data model. ----
  int32_t spaknummer = 0;           // the stick being assigned, 4 when done
  std::array<std::string, 5> bild;  // bild[k + 1] is shown after the press at step k
  std::array<std::string, 4> joystick_spak_namn{"lefthoriz", "leftvert", "righthoriz", "rightvert"};
  int32_t paus = 0;
  float xpos = 0;
  std::array<float, kSlots> oldxpos{};
  std::array<float, kSlots> dx{};
  float xpos_max = 0;
  float objekt_xpos_max = 0;
  int32_t objekt_max_axisnummer = 0;
  bool inverterat = false;
  int32_t objekt_xpos_invertera = 0;
  int32_t wait_a_while = 0;

 private:
  float axis(int n) const;

  controller_setup::StepImages pictures_;
  std::array<GameObject*, kSlots> labels_{};  // "Text" + n, found at set-up
};

}  // namespace uptilt
