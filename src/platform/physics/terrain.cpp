#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/inspector.h"

namespace uptilt {

namespace {

// Integer hash of a lattice point: the same bits for the same seed on every build.
uint32_t lattice_hash(int32_t x, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h ^ (h >> 13)) * 0xC2B2AE3Du;
  h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ (h >> 15);
}

float lattice_value(int32_t x, int32_t z, uint32_t seed) {
  return static_cast<float>(lattice_hash(x, z, seed) >> 8) * (1.0f / 16777215.0f);
}

float smooth(float t) {
  return t * t * (3 - 2 * t);
}

// Value noise 0 … 1 with smoothstep blending; lattice spacing 1.
float value_noise(float x, float z, uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
  const float tx = smooth(x - fx), tz = smooth(z - fz);
  const float a = lattice_value(ix, iz, seed), b = lattice_value(ix + 1, iz, seed);
  const float c = lattice_value(ix, iz + 1, seed), d = lattice_value(ix + 1, iz + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace

float terrain_relief(int32_t seed, float amplitude, float scale, float x, float z) {
  if (amplitude <= 0) return 0;
  // Four octaves, each half the feature size and half the weight of the one before.
  constexpr int kOctaves = 4;
  const float base = 1.0f / std::max(scale, 1e-3f);
  float sum = 0, weight = 1, total = 0, frequency = base;
  for (int o = 0; o < kOctaves; ++o) {
    sum += weight *
           value_noise(x * frequency, z * frequency, static_cast<uint32_t>(seed) + 0x68E31DA4u * o);
    total += weight;
    weight *= 0.5f;
    frequency *= 2;
  }
  return std::clamp(amplitude * sum / total, 0.0f, 1.0f);
}

void Terrain::inspect(Inspector& in) {
  in.field("size", size);
  const int32_t kept = resolution;
  in.field("resolution", resolution);
  in.field("relief_seed", relief_seed);
  in.field("relief_amplitude", relief_amplitude);
  in.field("relief_scale", relief_scale);
  in.field("relief_island", relief_island);
  if (in.reading()) {
    in.field("heights", std::span<float>(heights));
    return;
  }
  if (resolution > kMaxResolution) {
    const int32_t asked = std::exchange(resolution, kept);
    throw std::length_error("terrain resolution " + std::to_string(asked) + " is above the most, " +
                            std::to_string(kMaxResolution));
  }
  // Samples a writer leaves out stay NaN, and a terrain not given whole is drawn instead.
  const size_t count = static_cast<size_t>(side()) * side();
  if (heights.size() != count) heights.assign(count, std::numeric_limits<float>::quiet_NaN());
  in.field("heights", std::span<float>(heights));
  if (std::any_of(heights.begin(), heights.end(), [](float h) { return std::isnan(h); }))
    generate();
  ++revision_;
}

void Terrain::awake() {
  if (heights.size() != static_cast<size_t>(side()) * side()) generate();
}

void Terrain::ensure_size() {
  const size_t count = static_cast<size_t>(side()) * side();
  if (heights.size() != count) heights.assign(count, 0.0f);
}

void Terrain::fill(const std::function<float(float x, float z)>& height01) {
  ensure_size();
  const int n = side();
  const float dx = size.x / (n - 1), dz = size.z / (n - 1);
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix)
      heights[static_cast<size_t>(iz) * n + ix] =
          std::clamp(height01(ix * dx, iz * dz), 0.0f, 1.0f);
  ++revision_;
}

void Terrain::generate() {
  const float shore = 0.5f * std::min(size.x, size.z) * relief_island;
  fill([this, shore](float x, float z) {
    const float relief = terrain_relief(relief_seed, relief_amplitude, relief_scale, x, z);
    if (shore <= 0) return relief;
    // Full height within half the shore radius, falling to the floor a fifth beyond it.
    const float r = std::hypot(x - 0.5f * size.x, z - 0.5f * size.z) / shore;
    const float mask = smooth(std::clamp((1.2f - r) / 0.7f, 0.0f, 1.0f));
    return mask * (0.4f + relief);
  });
}

float Terrain::min_height() const {
  return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end());
}

float Terrain::max_height() const {
  return heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
}

float Terrain::height_at(float world_x, float world_z) const {
  const Vec3 corner = object().position();
  const int n = side();
  if (heights.size() != static_cast<size_t>(n) * n) return corner.y;
  auto grid = [n](float offset, float extent) {
    return extent > 0 ? std::clamp(offset / extent, 0.0f, 1.0f) * (n - 1) : 0.0f;
  };
  const float gx = grid(world_x - corner.x, size.x), gz = grid(world_z - corner.z, size.z);
  const int ix = std::min(static_cast<int>(gx), n - 2), iz = std::min(static_cast<int>(gz), n - 2);
  const float tx = gx - ix, tz = gz - iz;
  auto at = [&](int x, int z) { return heights[static_cast<size_t>(z) * n + x]; };
  const float near_row = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
  const float far_row = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
  return corner.y + (near_row + (far_row - near_row) * tz) * size.y;
}

}  // namespace uptilt
