#pragma once
// Vertex data made on the CPU: the built-in primitives (sizes as in mesh_renderer.h) and the
// height-field terrain, cut into square chunks so that a view draws only what it sees.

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

// A primitive centred on its origin, before the object's scale. Round shapes have kSegments
// around (spheres and tori half as many the other way), or kCoarseSegments when `coarse`: the
// version for shapes a few pixels across, where the fine one costs a software renderer ten
// times the triangles for no visible difference.
inline constexpr int kSegments = 32;
inline constexpr int kCoarseSegments = 12;
MeshData build_primitive(Primitive primitive, bool coarse = false);

struct TerrainChunk {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  Vec3 min{0}, max{0};  // world bounds, metres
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
// `chunk_cells` × `chunk_cells` mesh cells.
TerrainMeshData build_terrain_mesh(const Terrain& terrain, Vec3 corner, int stride,
                                   int chunk_cells = 32, float skirt = 3000,
                                   float horizon_hills = 0);

}  // namespace uptilt::gl
