#include "platform/render/gl/atmosphere.h"

#include <algorithm>
#include <cmath>

namespace uptilt::gl {

namespace {

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

Atmosphere atmosphere_from_light(bool has_light, Vec3 shine_direction, Vec3 color,
                                 float intensity) {
  Atmosphere a;
  if (!has_light) {
    a.sun_dir = glm::normalize(Vec3{0.3f, 0.8f, 0.5f});
    a.zenith = {0.52f, 0.58f, 0.66f};
    a.horizon = {0.74f, 0.77f, 0.80f};
    a.ambient_sky = {0.80f, 0.82f, 0.86f};
    a.ambient_ground = {0.42f, 0.41f, 0.38f};
    a.haze_per_metre = 1.0f / 900;
    return a;
  }
  const float len = glm::length(shine_direction);
  a.sun_dir = len > 1e-6f ? -shine_direction / len : Vec3{0, 1, 0};
  const float i = std::max(intensity, 0.0f);
  a.sun_color = glm::clamp(color, 0.0f, 1.0f) * std::min(i, 1.6f) * 0.82f;

  // 0 at noon-like heights, 1 with the sun on the horizon; below it the sky dims further.
  const float elevation = std::asin(std::clamp(a.sun_dir.y, -1.0f, 1.0f));  // radians
  const float dusk = 1 - smoothstep(0.09f, 0.45f, elevation);
  const float night = 1 - smoothstep(-0.15f, 0.05f, elevation);
  const float day = (0.28f + 0.72f * smoothstep(0.0f, 1.0f, i)) * (1 - 0.6f * night);

  const Vec3 tint = glm::mix(Vec3{1}, glm::clamp(color, 0.0f, 1.0f), 0.25f);
  a.zenith = glm::mix(Vec3{0.21f, 0.42f, 0.80f}, Vec3{0.24f, 0.28f, 0.52f}, dusk) * day;
  a.horizon =
      glm::mix(Vec3{0.70f, 0.81f, 0.93f}, Vec3{0.96f, 0.68f, 0.44f}, dusk * 0.85f) * tint * day;
  a.ambient_sky = (a.zenith * 0.55f + a.horizon * 0.45f) * 0.75f;
  a.ambient_ground = Vec3{0.30f, 0.30f, 0.24f} * day;
  a.haze_per_metre = 1.0f / 1300;
  return a;
}

}  // namespace uptilt::gl
