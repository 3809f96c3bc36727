// Geometry made on the CPU: the primitives' shapes and windings, the terrain mesh against the
// terrain's own heights, and frustum culling.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/physics/terrain.h"
#include "platform/render/gl/frustum.h"
#include "platform/render/gl/mesh_data.h"

namespace uptilt::gl {
namespace {

// Every triangle must wind counter-clockwise seen from the side its vertex normals point to.
void expect_outward_winding(const MeshData& m, const char* what) {
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  int wrong = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                 &c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;  // a pole's sliver
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what;
}

struct Shape {
  Primitive primitive;
  Vec3 min, max;  // documented extents
};

class PrimitiveShape : public testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShape, HasItsDocumentedSizeAndOutwardFaces) {
  const Shape& s = GetParam();
  const MeshData m = build_primitive(s.primitive);
  ASSERT_FALSE(m.vertices.empty());
  Vec3 lo{1e9f}, hi{-1e9f};
  for (const Vertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], s.min[k], 1e-3) << primitive_name(s.primitive) << " axis " << k;
    EXPECT_NEAR(hi[k], s.max[k], 1e-3) << primitive_name(s.primitive) << " axis " << k;
  }
  expect_outward_winding(m, std::string(primitive_name(s.primitive)).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShape,
    testing::Values(Shape{Primitive::box, Vec3{-0.5f}, Vec3{0.5f}},
                    Shape{Primitive::sphere, Vec3{-0.5f}, Vec3{0.5f}},
                    Shape{Primitive::cylinder, Vec3{-0.5f}, Vec3{0.5f}},
                    Shape{Primitive::cone, Vec3{-0.5f}, Vec3{0.5f}},
                    Shape{Primitive::plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
                    Shape{Primitive::torus, {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}}),
    [](const testing::TestParamInfo<Shape>& p) {
      return std::string(primitive_name(p.param.primitive));
    });

TEST(PrimitiveShape, ConeTipIsUpAndPlaneFacesUp) {
  const MeshData cone = build_primitive(Primitive::cone);
  float top_radius = 0;
  for (const Vertex& v : cone.vertices)
    if (v.position.y > 0.49f)
      top_radius = std::max(top_radius, std::hypot(v.position.x, v.position.z));
  EXPECT_LT(top_radius, 1e-4);
  for (const Vertex& v : build_primitive(Primitive::plane).vertices)
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

class TerrainMesh : public testing::Test {
 protected:
  TerrainMesh() {
    terrain.size = {200, 30, 100};
    terrain.resolution = 65;
    terrain.fill(
        [](float x, float z) { return 0.5f + 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.08f); });
  }
  Terrain terrain;
  const Vec3 corner{-100, -5, 20};
};

TEST_F(TerrainMesh, VerticesLieOnTheTerrainSurface) {
  for (int stride : {1, 2}) {
    const TerrainMeshData t = build_terrain_mesh(terrain, corner, stride, 16, 0);
    const size_t side = static_cast<size_t>((terrain.side() - 1) / stride + 1);
    ASSERT_EQ(t.mesh.vertices.size(), side * side) << "stride " << stride;
    const int n = terrain.side();
    const float dx = terrain.size.x / static_cast<float>(n - 1);
    const float dz = terrain.size.z / static_cast<float>(n - 1);
    for (size_t i = 0; i < t.mesh.vertices.size(); i += 7) {
      // Vertex (ix, iz) stands on sample (ix × stride, iz × stride).
      const int ix = static_cast<int>(i % side) * stride, iz = static_cast<int>(i / side) * stride;
      const Vec3 want =
          corner + Vec3{ix * dx, terrain.heights[static_cast<size_t>(iz) * n + ix] * terrain.size.y,
                        iz * dz};
      const Vec3 p = t.mesh.vertices[i].position;
      EXPECT_NEAR(glm::length(p - want), 0, 1e-3) << "stride " << stride << " vertex " << i;
    }
    EXPECT_NEAR(t.mesh.vertices.back().position.x, corner.x + terrain.size.x, 1e-3);
    EXPECT_NEAR(t.mesh.vertices.back().position.z, corner.z + terrain.size.z, 1e-3);
    expect_outward_winding(t.mesh, "terrain");
  }
}

TEST_F(TerrainMesh, NormalsFollowTheSlope) {
  // A ramp rising 30 m over its 200 m along x.
  terrain.fill([](float x, float) { return x / 200; });
  const TerrainMeshData t = build_terrain_mesh(terrain, corner, 2, 16, 0);
  const Vec3 want = glm::normalize(Vec3{-30.0f / 200, 1, 0});
  for (const Vertex& v : t.mesh.vertices) EXPECT_NEAR(glm::dot(v.normal, want), 1, 1e-5);
}

TEST_F(TerrainMesh, ChunksCoverEveryCellOnceAndBoundTheirVertices) {
  const TerrainMeshData t = build_terrain_mesh(terrain, corner, 1, 16, 0);
  ASSERT_EQ(t.chunks.size(), 16u);  // 64 cells a side in chunks of 16
  uint32_t next = 0;
  for (const TerrainChunk& c : t.chunks) {
    EXPECT_EQ(c.first_index, next);
    next += c.index_count;
    for (uint32_t i = c.first_index; i < c.first_index + c.index_count; ++i) {
      const Vec3 p = t.mesh.vertices[t.mesh.indices[i]].position;
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, c.min)) &&
                  glm::all(glm::lessThanEqual(p, c.max)));
    }
  }
  EXPECT_EQ(next, 64u * 64u * 6u);
  EXPECT_EQ(next, t.mesh.indices.size());
}

TEST_F(TerrainMesh, SkirtContinuesTheEdgesOutwardsAndFacesUp) {
  float edge_top = -1e9f;
  for (float h : terrain.heights) edge_top = std::max(edge_top, corner.y + h * terrain.size.y);
  for (float hills : {0.0f, 40.0f}) {
    const TerrainMeshData t = build_terrain_mesh(terrain, corner, 1, 16, 2000, hills);
    ASSERT_EQ(t.chunks.size(), 17u);
    const TerrainChunk& skirt = t.chunks.back();
    EXPECT_NEAR(skirt.min.x, corner.x - 2000, 1e-3);
    EXPECT_NEAR(skirt.max.z, corner.z + terrain.size.z + 2000, 1e-3);
    if (hills > 0)
      EXPECT_GT(skirt.max.y, edge_top + hills * 0.5f);
    else
      EXPECT_LE(skirt.max.y, edge_top + 1e-3f);
    MeshData apron;
    apron.vertices = t.mesh.vertices;
    apron.indices.assign(t.mesh.indices.begin() + skirt.first_index, t.mesh.indices.end());
    expect_outward_winding(apron, "skirt");
    for (uint32_t i : apron.indices) EXPECT_GT(t.mesh.vertices[i].normal.y, 0.5f);
  }
}

// A surface closes up when every edge is shared by exactly two triangles, one each way round:
// then neither a crack nor a T-junction (an edge with no twin) nor an overlap (an edge twice the
// same way) is open. Only edges between two vertices on its rim may stand alone.
template <class OnRim>
void expect_closed(const MeshData& m, OnRim on_rim, const std::string& what) {
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t i = 0; i < m.indices.size(); i += 3)
    for (size_t e = 0; e < 3; ++e) ++edges[{m.indices[i + e], m.indices[i + (e + 1) % 3]}];
  int open = 0, doubled = 0;
  for (const auto& [edge, count] : edges) {
    if (count > 1) ++doubled;
    if (!edges.count({edge.second, edge.first}) && !(on_rim(edge.first) && on_rim(edge.second)))
      ++open;
  }
  EXPECT_EQ(open, 0) << what;
  EXPECT_EQ(doubled, 0) << what;
}

// Chunks side by side at any mix of levels of detail must close up.
TEST_F(TerrainMesh, ChunksOfAnyMixOfDetailMeetWithoutCracks) {
  const TerrainMeshData t = build_terrain_mesh(terrain, corner, 1, 16, 0, 0, kTerrainLods);
  ASSERT_EQ(t.chunks.size(), 16u);
  for (const TerrainChunk& c : t.chunks) ASSERT_EQ(c.lod_count, kTerrainLods);
  const int side = 65;  // mesh vertices a row
  auto on_border = [&](uint32_t v) {
    const int x = static_cast<int>(v) % side, z = static_cast<int>(v) / side;
    return x == 0 || z == 0 || x == side - 1 || z == side - 1;
  };
  // Levels by chunk (4 × 4, rows of rising z): uniform, checkered, stepped, scattered.
  const std::vector<std::array<int, 16>> mixes = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
      {0, 3, 0, 3, 3, 0, 3, 0, 0, 3, 0, 3, 3, 0, 3, 0},
      {0, 1, 2, 3, 1, 2, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3},
      {2, 0, 3, 1, 1, 3, 0, 2, 3, 2, 1, 0, 0, 1, 2, 3},
  };
  for (size_t mix = 0; mix < mixes.size(); ++mix) {
    MeshData m;
    m.vertices = t.mesh.vertices;
    for (size_t c = 0; c < t.chunks.size(); ++c) {
      const TerrainLod& lod = t.chunks[c].lod[static_cast<size_t>(mixes[mix][c])];
      m.indices.insert(m.indices.end(), t.mesh.indices.begin() + lod.first_index,
                       t.mesh.indices.begin() + lod.first_index + lod.index_count);
    }
    expect_outward_winding(m, "terrain of mixed detail");
    expect_closed(m, on_border, "mix " + std::to_string(mix));
  }
}

// With levels of detail a large terrain's skirt is coarser than its edge: the fans between
// them must close up too, and still face up.
TEST_F(TerrainMesh, CoarserSkirtMeetsTheFullEdgeWithoutCracks) {
  terrain.resolution = 257;
  terrain.fill(
      [](float x, float z) { return 0.5f + 0.4f * std::sin(x * 0.05f) * std::cos(z * 0.08f); });
  const float skirt = 2000;
  const TerrainMeshData full = build_terrain_mesh(terrain, corner, 1, 32, skirt, 40);
  const TerrainMeshData t = build_terrain_mesh(terrain, corner, 1, 32, skirt, 40, kTerrainLods);
  EXPECT_LT(t.chunks.back().index_count * 5, full.chunks.back().index_count * 3);
  MeshData m;
  m.vertices = t.mesh.vertices;
  for (const TerrainChunk& c : t.chunks)
    m.indices.insert(m.indices.end(), t.mesh.indices.begin() + c.first_index,
                     t.mesh.indices.begin() + c.first_index + c.index_count);
  expect_outward_winding(m, "terrain and coarse skirt");
  auto outermost = [&](uint32_t v) {
    const Vec3 p = m.vertices[v].position;
    return p.x < corner.x - skirt * 0.99f || p.z < corner.z - skirt * 0.99f ||
           p.x > corner.x + terrain.size.x + skirt * 0.99f ||
           p.z > corner.z + terrain.size.z + skirt * 0.99f;
  };
  expect_closed(m, outermost, "coarse skirt");
}

TEST_F(TerrainMesh, CoarserLevelsHaveFewerTrianglesAndKnowTheirError) {
  const TerrainMeshData hills = build_terrain_mesh(terrain, corner, 1, 16, 0, 0, kTerrainLods);
  for (const TerrainChunk& c : hills.chunks)
    for (int k = 1; k < c.lod_count; ++k) {
      const TerrainLod &finer = c.lod[static_cast<size_t>(k - 1)],
                       &coarser = c.lod[static_cast<size_t>(k)];
      EXPECT_LT(coarser.index_count, finer.index_count) << "level " << k;
      EXPECT_GT(coarser.error, 0) << "level " << k;
      EXPECT_GE(coarser.error, finer.error) << "level " << k;
      EXPECT_NEAR(coarser.cell, 2 * finer.cell, 1e-3) << "level " << k;
    }
  // A slope is a plane: every level of it is exact.
  terrain.fill([](float x, float z) { return x / 400 + z / 300; });
  const TerrainMeshData ramp = build_terrain_mesh(terrain, corner, 1, 16, 0, 0, kTerrainLods);
  for (const TerrainChunk& c : ramp.chunks)
    for (int k = 0; k < c.lod_count; ++k)
      EXPECT_NEAR(c.lod[static_cast<size_t>(k)].error, 0, 1e-4) << "level " << k;
  // Without levels asked for, the chunks have the full mesh only.
  for (const TerrainChunk& c : build_terrain_mesh(terrain, corner, 1, 16, 0).chunks)
    EXPECT_EQ(c.lod_count, 1);
}

TEST(Frustum, KeepsWhatTheViewCanSee) {
  const Mat4 vp = glm::perspective(glm::radians(60.0f), 16.0f / 9, 0.1f, 100.0f) *
                  glm::lookAt(Vec3{0}, Vec3{0, 0, -1}, Vec3{0, 1, 0});
  const Frustum f(vp);
  EXPECT_TRUE(f.sphere_visible({0, 0, -10}, 1));
  EXPECT_FALSE(f.sphere_visible({0, 0, 10}, 1));      // behind
  EXPECT_FALSE(f.sphere_visible({0, 0, -120}, 1));    // beyond far
  EXPECT_TRUE(f.sphere_visible({0, 0, -100.5f}, 1));  // touching far
  EXPECT_FALSE(f.sphere_visible({30, 0, -10}, 1));    // off to the side
  EXPECT_TRUE(f.box_visible({-1, -1, -50}, {1, 1, -40}));
  EXPECT_FALSE(f.box_visible({-1, -1, 5}, {1, 1, 8}));
  EXPECT_TRUE(f.box_visible({-500, -1, -500}, {500, 1, 500}));  // around the eye
}

}  // namespace
}  // namespace uptilt::gl
