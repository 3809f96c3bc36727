#include "platform/render/gl/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/physics/terrain.h"

namespace uptilt::gl {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

uint32_t add_vertex(MeshData& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({p, glm::normalize(n)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad a-b-c-d counter-clockwise seen from its front.
void add_quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  add_triangle(m, a, b, c);
  add_triangle(m, a, c, d);
}

MeshData box() {
  MeshData m;
  // Each face: its normal and two edge directions whose cross product is the normal.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 v = glm::cross(n, u);  // u × v = n
    const Vec3 c = n * 0.5f;
    const uint32_t a = add_vertex(m, c - u * 0.5f - v * 0.5f, n);
    const uint32_t b = add_vertex(m, c + u * 0.5f - v * 0.5f, n);
    const uint32_t cc = add_vertex(m, c + u * 0.5f + v * 0.5f, n);
    const uint32_t d = add_vertex(m, c - u * 0.5f + v * 0.5f, n);
    add_quad(m, a, b, cc, d);
  }
  return m;
}

MeshData sphere(int segs) {
  MeshData m;
  const int kRings = segs / 2;
  for (int r = 0; r <= kRings; ++r) {
    const float polar =
        std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(kRings);
    // The poles exactly on the axis: sin(π) in floats is not 0.
    const float ring = r == 0 || r == kRings ? 0.0f : std::sin(polar);
    const float height = r == 0 ? 1.0f : r == kRings ? -1.0f : std::cos(polar);
    for (int s = 0; s <= segs; ++s) {
      const float az = kTau * static_cast<float>(s) / static_cast<float>(segs);
      const Vec3 n{ring * std::cos(az), height, ring * std::sin(az)};
      add_vertex(m, n * 0.5f, n);
    }
  }
  const auto row = static_cast<uint32_t>(segs + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(kRings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) {
      const uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      add_quad(m, a, b, c, d);
    }
  return m;
}

// A disc at height y facing `up` (+1) or down (−1).
void add_disc(MeshData& m, float y, float radius, float up, int segs) {
  const Vec3 n{0, up, 0};
  const uint32_t centre = add_vertex(m, {0, y, 0}, n);
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= segs; ++s) {
    const float az = kTau * static_cast<float>(s) / static_cast<float>(segs);
    add_vertex(m, {radius * std::cos(az), y, radius * std::sin(az)}, n);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) {
    if (up > 0)
      add_triangle(m, centre, first + s + 1, first + s);
    else
      add_triangle(m, centre, first + s, first + s + 1);
  }
}

// The side of a cylinder (top radius = bottom radius) or a cone (top radius 0) along y.
void add_mantle(MeshData& m, float bottom_radius, float top_radius, int segs) {
  const float slope = (bottom_radius - top_radius);  // per unit height, for the normal
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= segs; ++s) {
    const float az = kTau * static_cast<float>(s) / static_cast<float>(segs);
    const Vec3 radial{std::cos(az), 0, std::sin(az)};
    const Vec3 n = radial + Vec3{0, slope, 0};
    add_vertex(m, radial * bottom_radius + Vec3{0, -0.5f, 0}, n);
    add_vertex(m, radial * top_radius + Vec3{0, 0.5f, 0}, n);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) {
    const uint32_t b0 = first + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    add_quad(m, b0, t0, t1, b1);
  }
}

MeshData cylinder(int segments) {
  MeshData m;
  add_mantle(m, 0.5f, 0.5f, segments);
  add_disc(m, 0.5f, 0.5f, 1, segments);
  add_disc(m, -0.5f, 0.5f, -1, segments);
  return m;
}

MeshData cone(int segments) {
  MeshData m;
  add_mantle(m, 0.5f, 0.0f, segments);
  add_disc(m, -0.5f, 0.5f, -1, segments);
  return m;
}

MeshData plane() {
  MeshData m;
  const Vec3 n{0, 1, 0};
  // Four quads, so a huge sea plane keeps its vertices away from the view.
  constexpr int kCells = 2;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      add_vertex(
          m, {static_cast<float>(x) / kCells - 0.5f, 0, static_cast<float>(z) / kCells - 0.5f}, n);
  for (uint32_t z = 0; z < kCells; ++z)
    for (uint32_t x = 0; x < kCells; ++x) {
      const uint32_t a = z * (kCells + 1) + x;
      add_quad(m, a, a + kCells + 1, a + kCells + 2, a + 1);
    }
  return m;
}

MeshData torus(int segs) {
  MeshData m;
  constexpr float kTube = 0.125f, kMajor = 0.5f - kTube;
  const int kTubeSegments = segs / 2;
  for (int s = 0; s <= segs; ++s) {
    const float az = kTau * static_cast<float>(s) / static_cast<float>(segs);
    const Vec3 radial{std::cos(az), 0, std::sin(az)};
    for (int t = 0; t <= kTubeSegments; ++t) {
      const float a = kTau * static_cast<float>(t) / static_cast<float>(kTubeSegments);
      const Vec3 n = radial * std::cos(a) + Vec3{0, std::sin(a), 0};
      add_vertex(m, radial * kMajor + n * kTube, n);
    }
  }
  const auto row = static_cast<uint32_t>(kTubeSegments + 1);
  for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s)
    for (uint32_t t = 0; t < static_cast<uint32_t>(kTubeSegments); ++t) {
      const uint32_t a = s * row + t, b = a + 1, c = a + row + 1, d = a + row;
      add_quad(m, a, b, c, d);
    }
  return m;
}

}  // namespace

MeshData build_primitive(Primitive primitive, int segments) {
  segments = std::max(segments, 4);
  switch (primitive) {
    case Primitive::box:
      return box();
    case Primitive::cylinder:
      return cylinder(segments);
    case Primitive::cone:
      return cone(segments);
    case Primitive::sphere:
      return sphere(segments);
    case Primitive::plane:
      return plane();
    case Primitive::torus:
      return torus(segments);
  }
  return box();
}

TerrainMeshData build_terrain_mesh(const Terrain& terrain, Vec3 corner, int stride, int chunk_cells,
                                   float skirt, float horizon_hills, int lods) {
  TerrainMeshData out;
  const int side = terrain.side();
  stride = std::max(stride, 1);
  chunk_cells = std::max(chunk_cells, 1);
  const int cells = std::max((side - 1) / stride, 1);
  const int verts = cells + 1;
  const float step_x = terrain.size.x / static_cast<float>(cells);
  const float step_z = terrain.size.z / static_cast<float>(cells);
  const size_t expected = static_cast<size_t>(side) * side;
  auto sample = [&](int ix, int iz) {
    // Mesh vertex → data sample; the last vertex always takes the last sample.
    const int sx = std::min(ix * stride, side - 1), sz = std::min(iz * stride, side - 1);
    const float h = terrain.heights.size() == expected
                        ? terrain.heights[static_cast<size_t>(sz) * side + sx]
                        : 0.0f;
    return corner.y + h * terrain.size.y;
  };

  MeshData& m = out.mesh;
  m.vertices.reserve(static_cast<size_t>(verts) * verts + 8 * static_cast<size_t>(verts));
  for (int iz = 0; iz < verts; ++iz)
    for (int ix = 0; ix < verts; ++ix) {
      // Central differences, one-sided at the edges: (−dh/dx, 1, −dh/dz) is the normal.
      const int x0 = std::max(ix - 1, 0), x1 = std::min(ix + 1, cells);
      const int z0 = std::max(iz - 1, 0), z1 = std::min(iz + 1, cells);
      const float dx = (sample(x1, iz) - sample(x0, iz)) / (static_cast<float>(x1 - x0) * step_x);
      const float dz = (sample(ix, z1) - sample(ix, z0)) / (static_cast<float>(z1 - z0) * step_z);
      m.vertices.push_back({{corner.x + ix * step_x, sample(ix, iz), corner.z + iz * step_z},
                            glm::normalize(Vec3{-dx, 1, -dz})});
    }

  auto index = [verts](int ix, int iz) { return static_cast<uint32_t>(iz * verts + ix); };
  struct Cells {
    int x0, z0, x1, z1;
  };
  std::vector<Cells> chunk_cells_of;  // mesh cells of each chunk, for its coarser levels
  for (int cz = 0; cz < cells; cz += chunk_cells)
    for (int cx = 0; cx < cells; cx += chunk_cells) {
      TerrainChunk chunk;
      chunk.first_index = static_cast<uint32_t>(m.indices.size());
      chunk.min = Vec3{1e30f};
      chunk.max = Vec3{-1e30f};
      const int ex = std::min(cx + chunk_cells, cells), ez = std::min(cz + chunk_cells, cells);
      for (int iz = cz; iz < ez; ++iz)
        for (int ix = cx; ix < ex; ++ix) {
          // (+z) × (+x) is +y: stepping along z first faces the quad up.
          add_quad(m, index(ix, iz), index(ix, iz + 1), index(ix + 1, iz + 1), index(ix + 1, iz));
        }
      for (int iz = cz; iz <= ez; ++iz)
        for (int ix = cx; ix <= ex; ++ix) {
          const Vec3 p = m.vertices[index(ix, iz)].position;
          chunk.min = glm::min(chunk.min, p);
          chunk.max = glm::max(chunk.max, p);
        }
      chunk.index_count = static_cast<uint32_t>(m.indices.size()) - chunk.first_index;
      chunk.lod[0] = {chunk.first_index, chunk.index_count, 0, std::max(step_x, step_z)};
      out.chunks.push_back(chunk);
      chunk_cells_of.push_back({cx, cz, ex, ez});
    }

  // The skirt: rings of twins of the edge vertices, pushed outwards and rising into low hills
  // far off, so the land reaches the horizon under the fog.
  if (skirt > 0) {
    TerrainChunk apron;
    apron.first_index = static_cast<uint32_t>(m.indices.size());
    apron.min = Vec3{1e30f};
    apron.max = Vec3{-1e30f};
    // Walk the border: along z = 0 rising x, x = max rising z, z = max falling x, x = 0
    // falling z.
    std::vector<uint32_t> ring;
    for (int ix = 0; ix < cells; ++ix) ring.push_back(index(ix, 0));
    for (int iz = 0; iz < cells; ++iz) ring.push_back(index(cells, iz));
    for (int ix = cells; ix > 0; --ix) ring.push_back(index(ix, cells));
    for (int iz = cells; iz > 0; --iz) ring.push_back(index(0, iz));
    // With levels of detail the twins keep only every `every`-th edge vertex, so the skirt has
    // no more than 512 segments round: the first strip fans in from the full edge.
    const uint32_t every = lods > 1 ? static_cast<uint32_t>(std::max(cells / 128, 1)) : 1;
    const auto fine = static_cast<uint32_t>(ring.size());
    std::vector<uint32_t> twins_of;
    for (uint32_t i = 0; i < fine; i += every) twins_of.push_back(ring[i]);
    const auto n = static_cast<uint32_t>(twins_of.size());
    const float steps[] = {0.02f, 0.06f, 0.15f, 0.3f, 0.55f, 1.0f};  // of `skirt`
    const uint32_t first_twin = static_cast<uint32_t>(m.vertices.size());
    for (float step : steps) {
      const float d = step * skirt;
      // Hills grow in over the first 400 m out and stand up to `horizon_hills` high.
      const float rise = horizon_hills * std::clamp(d / 400.0f, 0.0f, 1.0f);
      for (uint32_t inner : twins_of) {
        const Vec3 p = m.vertices[inner].position;
        Vec3 out_dir{0};
        if (p.x <= corner.x + 1e-3f) out_dir.x = -1;
        if (p.x >= corner.x + terrain.size.x - 1e-3f) out_dir.x = 1;
        if (p.z <= corner.z + 1e-3f) out_dir.z = -1;
        if (p.z >= corner.z + terrain.size.z - 1e-3f) out_dir.z = 1;
        Vec3 q = p + out_dir * d;
        if (rise > 0) {
          const float hill = terrain_relief(977, 1, 380, q.x, q.z);
          q.y += rise * std::clamp((hill - 0.35f) / 0.35f, 0.0f, 1.0f);
        }
        m.vertices.push_back({q, Vec3{0}});
      }
    }
    auto twin = [&](size_t r, uint32_t i) { return first_twin + static_cast<uint32_t>(r) * n + i; };
    // Along the walk, then out: (+x) × (−z) is +y on the first side, and so on round. In the
    // first strip each pair of twins takes the edge segments between them, the first half
    // fanning to one twin, the rest to the next (one segment: the quads of the other strips).
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t j = (i + 1) % n, half = every / 2, at = i * every;
      for (uint32_t t = 0; t < every; ++t)
        add_triangle(m, ring[at + t], ring[(at + t + 1) % fine], twin(0, t < half ? i : j));
      add_triangle(m, ring[at + half], twin(0, j), twin(0, i));
    }
    for (size_t r = 1; r < std::size(steps); ++r)
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        add_quad(m, twin(r - 1, i), twin(r - 1, j), twin(r, j), twin(r, i));
      }
    // Twins take the mean of their faces' normals; the edge itself keeps the terrain's.
    for (uint32_t k = apron.first_index; k < m.indices.size(); k += 3) {
      const uint32_t a = m.indices[k], b = m.indices[k + 1], c = m.indices[k + 2];
      const Vec3 face = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                   m.vertices[c].position - m.vertices[a].position);
      for (uint32_t v : {a, b, c})
        if (v >= first_twin) m.vertices[v].normal += face;
    }
    for (size_t v = first_twin; v < m.vertices.size(); ++v) {
      Vertex& t = m.vertices[v];
      t.normal = glm::length(t.normal) > 0 ? glm::normalize(t.normal) : Vec3{0, 1, 0};
    }
    for (uint32_t v : ring) {
      apron.min = glm::min(apron.min, m.vertices[v].position);
      apron.max = glm::max(apron.max, m.vertices[v].position);
    }
    for (size_t v = first_twin; v < m.vertices.size(); ++v) {
      apron.min = glm::min(apron.min, m.vertices[v].position);
      apron.max = glm::max(apron.max, m.vertices[v].position);
    }
    apron.index_count = static_cast<uint32_t>(m.indices.size()) - apron.first_index;
    apron.lod[0] = {apron.first_index, apron.index_count, 0, skirt};
    out.chunks.push_back(apron);
  }

  // Coarser levels: cells of 2^k mesh cells. A cell on the chunk's border fans out from its
  // centre vertex to every vertex of the border edge, so the border stays the full mesh's.
  std::vector<uint32_t> rim;
  for (size_t c = 0; c < chunk_cells_of.size(); ++c) {
    const Cells box = chunk_cells_of[c];
    TerrainChunk& chunk = out.chunks[c];
    for (int k = 1; k < std::min(lods, kTerrainLods); ++k) {
      const int s = 1 << k;
      const int nx = (box.x1 - box.x0) / s, nz = (box.z1 - box.z0) / s;
      if ((box.x1 - box.x0) % s != 0 || (box.z1 - box.z0) % s != 0 || nx < 2 || nz < 2) break;
      TerrainLod lod;
      lod.first_index = static_cast<uint32_t>(m.indices.size());
      lod.cell = static_cast<float>(s) * std::max(step_x, step_z);
      for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
          const int x0 = box.x0 + i * s, z0 = box.z0 + j * s, x1 = x0 + s, z1 = z0 + s;
          const bool west = i == 0, east = i == nx - 1, south = j == 0, north = j == nz - 1;
          if (!west && !east && !south && !north) {
            add_quad(m, index(x0, z0), index(x0, z1), index(x1, z1), index(x1, z0));
            continue;
          }
          // Round the cell the way add_quad goes: up x0, along z1, down x1, back along z0.
          rim.clear();
          for (int z = z0; z < z1; z += west ? 1 : s) rim.push_back(index(x0, z));
          for (int x = x0; x < x1; x += north ? 1 : s) rim.push_back(index(x, z1));
          for (int z = z1; z > z0; z -= east ? 1 : s) rim.push_back(index(x1, z));
          for (int x = x1; x > x0; x -= south ? 1 : s) rim.push_back(index(x, z0));
          const uint32_t centre = index(x0 + s / 2, z0 + s / 2);
          for (size_t r = 0; r < rim.size(); ++r)
            add_triangle(m, centre, rim[r], rim[(r + 1) % rim.size()]);
        }
      lod.index_count = static_cast<uint32_t>(m.indices.size()) - lod.first_index;
      // The error: how far the full mesh's vertices lie above or below the coarse triangles.
      for (uint32_t t = lod.first_index; t < m.indices.size(); t += 3) {
        const uint32_t v[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        int gx[3], gz[3];
        for (int q = 0; q < 3; ++q) {
          gx[q] = static_cast<int>(v[q] % static_cast<uint32_t>(verts));
          gz[q] = static_cast<int>(v[q] / static_cast<uint32_t>(verts));
        }
        const float area = static_cast<float>((gx[1] - gx[0]) * (gz[2] - gz[0]) -
                                              (gx[2] - gx[0]) * (gz[1] - gz[0]));
        if (area == 0) continue;
        for (int z = std::min({gz[0], gz[1], gz[2]}); z <= std::max({gz[0], gz[1], gz[2]}); ++z)
          for (int x = std::min({gx[0], gx[1], gx[2]}); x <= std::max({gx[0], gx[1], gx[2]}); ++x) {
            const auto weight = [&](int a, int b) {
              return static_cast<float>((gx[b] - gx[a]) * (z - gz[a]) -
                                        (x - gx[a]) * (gz[b] - gz[a])) /
                     area;
            };
            const float w0 = weight(1, 2), w1 = weight(2, 0), w2 = weight(0, 1);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float y = w0 * m.vertices[v[0]].position.y + w1 * m.vertices[v[1]].position.y +
                            w2 * m.vertices[v[2]].position.y;
            lod.error = std::max(lod.error, std::abs(y - m.vertices[index(x, z)].position.y));
          }
      }
      chunk.lod[static_cast<size_t>(k)] = lod;
      chunk.lod_count = k + 1;
    }
  }
  return out;
}

}  // namespace uptilt::gl
