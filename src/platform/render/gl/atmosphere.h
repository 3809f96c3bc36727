#pragma once
// The sky, ambient light and haze of a frame, derived from the scene's directional light: its
// colour and intensity light the day, its elevation warms the horizon towards dusk, and a
// dimmed sun darkens the sky with it.

#include "platform/engine/math.h"

namespace uptilt::gl {

struct Atmosphere {
  Vec3 sun_dir{0, 1, 0};     // unit, from the ground towards the sun
  Vec3 sun_color{0};         // light colour × intensity, linear 0 … ~1.3
  Vec3 zenith{0};            // sky straight up
  Vec3 horizon{0};           // sky at the horizon, also the fog colour
  Vec3 ambient_sky{0};       // light reaching a surface facing up
  Vec3 ambient_ground{0};    // light reaching a surface facing down
  float haze_per_metre = 0;  // fog extinction of the air, 1/m
};

// `shine_direction` is the light object's forward (where its rays travel); without a light
// (`has_light` false) the day is overcast and evenly lit.
Atmosphere atmosphere_from_light(bool has_light, Vec3 shine_direction, Vec3 color, float intensity);

}  // namespace uptilt::gl
