#pragma once
// Vertex data made on the CPU: the built-in primitives (sizes as in mesh_renderer.h) and the
// height-field terrain, cut into square chunks so that a view draws only what it sees.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh_renderer.h"

namespace uptilt {
class Terrain;
}

namespace uptilt::gl {

struct Vertex {
  Vec3 position;
  Vec3 normal;  // unit, pointing out of the surface
};

// Triangles wind counter-clockwise seen from the side their normal points to.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// Segments around a round shape (spheres and tori have half as many the other way): kSegments
// for the fine mesh; kCoarseSegments for shapes a few pixels across, where the fine one costs a
// software renderer ten times the triangles for no visible difference; kMediumSegments for
// shapes of up to about 56 pixels at the software levels, whose corners stay within half a
// pixel of the round outline; kTinySegments for shapes of a dozen pixels or less.
inline constexpr int kSegments = 32;
inline constexpr int kCoarseSegments = 12;
inline constexpr int kMediumSegments = 16;
inline constexpr int kTinySegments = 8;
// A primitive centred on its origin, before the object's scale, with `segments` (at least 4).
MeshData build_primitive(Primitive primitive, int segments = kSegments);

// A chunk drawn with fewer triangles: every 2^k-th vertex inside, while its border keeps every
// vertex, so neighbours of any detail share the same edge and no crack opens between them.
struct TerrainLod {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  float error = 0;  // metres: the furthest the coarse surface strays from the full one
  float cell = 0;   // metres: the side of its cells
};

inline constexpr int kTerrainLods = 4;  // the full mesh and up to three coarser ones

struct TerrainChunk {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  Vec3 min{0}, max{0};  // world bounds, metres
  // lod[0] is the full mesh (first_index, index_count); lod[1 … lod_count − 1] ever coarser.
  std::array<TerrainLod, kTerrainLods> lod{};
  int lod_count = 1;
};

// Terrain vertices in world metres. The last chunk is a skirt: an apron continuing the edges
// outwards by `skirt` metres, so the land reaches the horizon under the fog; from a few hundred
// metres out it rises into hills up to `horizon_hills` metres (0: flat). Only drawn: nothing
// collides with it.
struct TerrainMeshData {
  MeshData mesh;
  std::vector<TerrainChunk> chunks;
};

// Every `stride`-th sample of `terrain` placed at its object's world position; chunks of
// `chunk_cells` × `chunk_cells` mesh cells, each in up to `lods` levels of detail (1 … 4; the
// coarser ones' indices follow the skirt's, and a level is left out when its cells would not
// fit the chunk evenly or leave fewer than two a side).
TerrainMeshData build_terrain_mesh(const Terrain& terrain, Vec3 corner, int stride,
                                   int chunk_cells = 32, float skirt = 3000,
                                   float horizon_hills = 0, int lods = 1);

}  // namespace uptilt::gl
