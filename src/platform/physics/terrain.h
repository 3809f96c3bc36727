#pragma once
// A height-field terrain. The object's world position is its lowest corner; it spans size.x
// along world x and size.z along world z (object rotation and scale do not apply), and its
// heights run from the corner's y to y + size.y. A TerrainCollider on the same object makes it
// solid. Heights are either data (scene file, fill) or drawn from the relief fields.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace uptilt {

class Terrain final : public Component {
  UPTILT_COMPONENT(Terrain)
 public:
  Vec3 size{500, 50, 500};   // x width, y height scale, z length, metres
  int32_t resolution = 257;  // samples per side, 2 … kMaxResolution
  // 4097² heights are 64 MiB, about what a terrain can hold and still draw; a file asking for
  // more is refused when it is read (std::length_error), before anything is allocated.
  static constexpr int32_t kMaxResolution = 4097;
  // heights[iz * resolution + ix], normalised 0 … 1; sample (ix, iz) lies at
  // corner + (ix, ·, iz) × size / (resolution − 1).
  std::vector<float> heights;
  // Relief drawn when the heights are missing: smooth value noise of `relief_scale` metres
  // feature size, 0 … relief_amplitude (normalised), the same for the same seed on every build.
  int32_t relief_seed = 0;
  float relief_amplitude = 0;
  float relief_scale = 50;
  // Above 0: the relief becomes an island rising from the terrain's floor, its shore about
  // relief_island × half the shorter side from the centre (normalised 0.4 plus the relief
  // inside, 0 out at sea).
  float relief_island = 0;

  // Sizes heights before a writer fills them, so scene files may list them.
  void inspect(Inspector& in) override;
  // Draws the relief when heights do not hold resolution² samples.
  void awake() override;

  // World height of the surface at a world x, z (bilinear between samples; clamped to the
  // edges outside the terrain), metres.
  float height_at(float world_x, float world_z) const;
  // Sets every sample from a function of the local x, z (metres from the corner) giving a
  // normalised height 0 … 1 (clamped).
  void fill(const std::function<float(float x, float z)>& height01);
  // Sets every sample from the relief fields (flat at 0 when the amplitude is 0).
  void generate();
  // Lowest and highest sample, normalised.
  float min_height() const;
  float max_height() const;
  int side() const { return resolution < 2 ? 2 : resolution; }
  // Rises on every fill, generate or inspector write: the world rebuilds its height field.
  uint32_t revision() const { return revision_; }

 private:
  void ensure_size();
  uint32_t revision_ = 0;
};

// The relief function used by generate: normalised 0 … amplitude at local x, z (metres).
float terrain_relief(int32_t seed, float amplitude, float scale, float x, float z);

}  // namespace uptilt
