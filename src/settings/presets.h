#pragma once
// The fixed sets of the twelve flight parameters that the preset and reset buttons write, in
// the catalogue's key order.

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/slider_table.h"

namespace uptilt::settings {

struct Preset {
  std::string_view id;  // the button identifier
  std::array<int32_t, kFlightSliders> values;
};

inline constexpr std::array<Preset, 4> kPresets = {{
    {"resettodefault", {5000, 1442, 1790, 35, 33600, 6000, 80, 80, 2310, 3000, 50, 50}},
    {"preset_snappy", {5000, 1355, 1679, 45, 33000, 7000, 50, 80, 2310, 4000, 50, 50}},
    {"preset_snappy2", {8000, 2790, 3460, 60, 33000, 7000, 50, 60, 2850, 4000, 50, 60}},
    {"preset_snappy3", {8000, 5220, 6475, 75, 33000, 7000, 50, 50, 3330, 4000, 50, 60}},
}};

}  // namespace uptilt::settings
