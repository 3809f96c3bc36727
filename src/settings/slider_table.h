#pragma once
// The settings screen's thirteen sliders: the scene object, the key it stands for and the value
// shown when the key was never written. The first twelve are the flight parameters in the
// catalogue's order, which presets and user slots follow too; the eye separation comes last.

#include <array>
#include <cstdint>
#include <string_view>

#include "prefs/keys.h"

namespace uptilt::settings {

struct SliderKey {
  std::string_view object;
  std::string_view key;
  int32_t default_value;  // the settings screen's reader default
};

inline constexpr size_t kFlightSliders = keys::flight_params.size();
inline constexpr size_t kSliders = kFlightSliders + 1;

inline constexpr std::array<std::string_view, kFlightSliders> kFlightSliderObjects = {
    "Sliderthrottle",    "Slideryaw",       "Slidercyclic", "Sliderselflevelingmaxangle",
    "Slidercameraangle", "SlidercameraFOV", "Slidermass",   "Sliderdrag",
    "Sliderangulardrag", "Slidergravity",   "Sliderexpo",   "Slidersuperexpo",
};

constexpr std::array<SliderKey, kSliders> make_slider_keys() {
  std::array<SliderKey, kSliders> table{};
  for (size_t i = 0; i < kFlightSliders; ++i)
    table[i] = {kFlightSliderObjects[i], keys::flight_params[i].key,
                keys::flight_params[i].settings_default};
  table[kFlightSliders] = {"slider_ipd", keys::sbs_ipd, keys::default_sbs_ipd};
  return table;
}
inline constexpr std::array<SliderKey, kSliders> kSliderKeys = make_slider_keys();

// Positions in kSliderKeys.
enum SliderIndex : size_t {
  kThrottle,
  kYaw,
  kCyclic,
  kSelfLeveling,
  kCameraAngle,
  kCameraFov,
  kMass,
  kDrag,
  kAngularDrag,
  kGravity,
  kExpo,
  kSuperexpo,
  kIpd,
};

}  // namespace uptilt::settings
