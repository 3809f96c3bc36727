#include "platform/render/gl/detail_textures.h"

#include <algorithm>
#include <cmath>

namespace uptilt::gl {

namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u;
  h = (h ^ (h >> 13)) * 0xC2B2AE3Du ^ y * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  return h ^ (h >> 16);
}

float unit(uint32_t h) {
  return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

// Value noise 0 … 1 on a lattice of `period` cells that wraps, at u, v in cells.
float periodic_noise(float u, float v, int period, uint32_t seed) {
  const float fu = std::floor(u), fv = std::floor(v);
  const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
  auto at = [&](int x, int y) {
    const auto wx = static_cast<uint32_t>(((x % period) + period) % period);
    const auto wy = static_cast<uint32_t>(((y % period) + period) % period);
    return unit(hash(wx, wy, seed));
  };
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  const float tu = s(u - fu), tv = s(v - fv);
  const float a = at(iu, iv), b = at(iu + 1, iv), c = at(iu, iv + 1), d = at(iu + 1, iv + 1);
  return (a + (b - a) * tu) + ((c + (d - c) * tu) - (a + (b - a) * tu)) * tv;
}

uint8_t byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

std::vector<uint8_t> make_grass_detail(int size) {
  constexpr float kTile = 8;               // metres
  constexpr int kFlowerCells = 40;         // 20 cm cells, at most one flower each
  constexpr float kFlowerRadius = 0.022f;  // metres
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  const float metres_per_texel = kTile / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float mx = (static_cast<float>(x) + 0.5f) * metres_per_texel;
      const float my = (static_cast<float>(y) + 0.5f) * metres_per_texel;
      // Blades about 17 cm and straws about 4 cm across.
      const float blades = periodic_noise(mx * 6, my * 6, 48, 11) - 0.5f;
      const float straws = periodic_noise(mx * 24, my * 24, 192, 12) - 0.5f;
      uint8_t* p = &out[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = byte(0.5f + (blades * 0.3f + straws * 0.35f) / 0.65f);

      // The flower of this cell, near its middle; neighbours' flowers never reach in.
      const float cell = kTile / kFlowerCells;
      const int cx = static_cast<int>(mx / cell), cy = static_cast<int>(my / cell);
      const uint32_t h = hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), 13);
      const float rank = unit(h);
      const float ox = (unit(hash(h, 1, 14)) - 0.5f) * 0.5f,
                  oy = (unit(hash(h, 2, 14)) - 0.5f) * 0.5f;
      const float fx = (static_cast<float>(cx) + 0.5f + ox) * cell;
      const float fy = (static_cast<float>(cy) + 0.5f + oy) * cell;
      const float r = std::hypot(mx - fx, my - fy);
      // Edge smoothed over one texel.
      const float cover = std::clamp((kFlowerRadius - r) / metres_per_texel + 0.5f, 0.0f, 1.0f);
      // Only the top tenth of the ranks are flowers at all; the rest stay grass.
      const float flower_rank = std::clamp((rank - 0.9f) / 0.1f, 0.0f, 1.0f);
      p[1] = byte(rank > 0.9f ? cover : 0.0f);
      p[2] = byte(flower_rank);
      p[3] = unit(hash(h, 3, 15)) > 0.45f ? 255 : 0;
    }
  return out;
}

std::vector<uint8_t> make_fractal_noise(int size) {
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 8;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 8;
      uint8_t* p = &out[(static_cast<size_t>(y) * size + x) * 4];
      for (uint32_t channel = 0; channel < 3; ++channel) {
        float sum = 0, weight = 0.5f, scale = 1;
        int period = 8;
        for (uint32_t octave = 0; octave < 4; ++octave) {
          sum += weight * periodic_noise(u * scale, v * scale, period, 21 + 8 * channel + octave);
          weight *= 0.5f;
          scale *= 2;
          period *= 2;
        }
        p[channel] = byte(sum / 0.9375f);
      }
    }
  return out;
}

}  // namespace uptilt::gl
