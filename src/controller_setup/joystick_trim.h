#pragma once
// joystick_trim: the trim and scale screen (build index 3). It runs the flight model's stick
// pipeline on the live axes and shows the four readings as two circles in two stick boxes and
// as the quad model "qav250", which tilts with pitch, yaw and roll and rises with the throttle.
// Eight sliders set scale and trim, four buttons flip the invert flags, "reset" reloads the
// stored scales and trims, "OK" stores everything, flushes the store and returns to the menu.
// The axis numbers are not changed here; a controller that is out reads 0 on every axis.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace uptilt {

class GameObject;

class joystick_trim final : public Component {
  UPTILT_COMPONENT(joystick_trim)
 public:
  void start() override;
  void update() override;

  // "OK", "reset", or a stick's invert identifier ("lefthoriz_inverse" …).
  void ClickButton(std::string_view buttonID);
  // Loads the stored scales and trims into the fields and the eight sliders.
  void initsliders();

  void inspect(Inspector& in) override;
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

  // ---- Fields, in the order of the data model. ----
  std::array<std::string, 4> joystick_spak_namn{"lefthoriz", "leftvert", "righthoriz", "rightvert"};
  std::string lefthoriz, leftvert, righthoriz, rightvert;  // input-axis names
  int32_t lefthoriz_inverse = 0, leftvert_inverse = 0, righthoriz_inverse = 0,
          rightvert_inverse = 0;
  int32_t lefthoriz_mul = 0, leftvert_mul = 0, righthoriz_mul = 0, rightvert_mul = 0;
  int32_t lefthoriz_trim = 0, leftvert_trim = 0, righthoriz_trim = 0, rightvert_trim = 0;
  int32_t i = 0;  // the axis number being turned into a name at set-up
  float throttle = 0, yaw = 0, pitch = 0, aileron = 0;
  GameObject* quad = nullptr;  // "qav250"

 private:
  // One stick's fields, in the stick order lefthoriz, leftvert, righthoriz, rightvert.
  struct StickFields {
    std::string* axis;
    int32_t* inverse;
    int32_t* mul;
    int32_t* trim;
    const char* scale_slider;
    const char* trim_slider;
    const char* invert_id;
  };
  std::array<StickFields, 4> sticks();
  float reading(const StickFields& s, bool negate_raw) const;
  void set_slider(std::string_view name, int32_t value) const;
  // The slider's value truncated toward zero; `fallback` when the slider is missing.
  int32_t slider_value(std::string_view name, int32_t fallback) const;
  void store_and_leave();
};

}  // namespace uptilt
