// Bullet shapes from colliders, with the volume and inertia each part brings to its body.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/terrain.h"
#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Bullet's usual collision margin, m; thin boxes get less so their faces stay where they are.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

BuiltShape box_shape(const BoxCollider& c) {
  const Vec3 size = glm::max(c.scaled_size(), Vec3(kMinExtent));
  const Vec3 half = size * 0.5f;
  const float smallest = std::min({half.x, half.y, half.z});
  BuiltShape s;
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
  box->initializePolyhedralFeatures();  // box pairs clip faces (see the world's constructor)
  s.shape = std::move(box);
  s.volume = size.x * size.y * size.z;
  const Vec3 sq = size * size;
  s.unit_inertia = Vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) / 12.0f;
  s.inner_radius = smallest;
  return s;
}

BuiltShape sphere_shape(const SphereCollider& c) {
  const float r = std::max(c.scaled_radius(), kMinExtent);
  BuiltShape s;
  s.shape = std::make_unique<btSphereShape>(r);
  s.volume = 4.0f / 3.0f * kPi * r * r * r;
  s.unit_inertia = Vec3(0.4f * r * r);
  s.inner_radius = r;
  return s;
}

// A cylinder of length h between two half-spheres of radius r: moments of both pieces, the
// half-spheres shifted to their centroids (3r/8 from the flat face) and out by h/2.
BuiltShape capsule_shape(const CapsuleCollider& c) {
  const float r = std::max(c.scaled_radius(), kMinExtent);
  const float h = std::max(c.scaled_height() - 2 * r, 0.0f);
  BuiltShape s;
  switch (c.axis()) {
    case 0:
      s.shape = std::make_unique<btCapsuleShapeX>(r, h);
      break;
    case 2:
      s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    default:
      s.shape = std::make_unique<btCapsuleShape>(r, h);
      break;
  }
  const float v_cyl = kPi * r * r * h;
  const float v_sph = 4.0f / 3.0f * kPi * r * r * r;
  s.volume = v_cyl + v_sph;
  const float along = v_cyl * r * r / 2 + v_sph * 0.4f * r * r;
  const float across =
      v_cyl * (h * h / 12 + r * r / 4) + v_sph * (0.4f * r * r + h * h / 4 + 3.0f / 8.0f * h * r);
  Vec3 moments(across);
  moments[c.axis()] = along;
  s.unit_inertia = moments / s.volume;
  s.inner_radius = r;
  return s;
}

BuiltShape mesh_shape(const MeshCollider& c) {
  BuiltShape s;
  const Vec3 scale = glm::abs(c.object().lossy_scale());
  const int nv = static_cast<int>(c.vertices.size() / 3);
  auto vertex = [&](int32_t i) {
    const float* p = &c.vertices[static_cast<size_t>(i) * 3];
    return to_bt(Vec3(p[0], p[1], p[2]) * scale);
  };
  auto mesh = std::make_unique<btTriangleMesh>();
  for (size_t t = 0; t + 2 < c.indices.size(); t += 3) {
    const int32_t a = c.indices[t], b = c.indices[t + 1], d = c.indices[t + 2];
    if (std::min({a, b, d}) < 0 || std::max({a, b, d}) >= nv) continue;
    mesh->addTriangle(vertex(a), vertex(b), vertex(d));
  }
  if (mesh->getNumTriangles() == 0) return s;
  s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  s.mesh = std::move(mesh);
  return s;
}

// Bullet centres a height field on its bounding box and reads the float samples unscaled, so
// the samples stay normalised and the local scaling carries the metres.
BuiltShape terrain_shape(const TerrainCollider& c) {
  BuiltShape s;
  const Terrain* t = c.terrain();
  if (!t) return s;
  const int n = t->side();
  if (t->heights.size() != static_cast<size_t>(n) * n) return s;
  const float lo = t->min_height(), hi = t->max_height();
  auto field = std::make_unique<TerrainShape>(n, t->heights.data(), lo, hi);
  field->setLocalScaling(btVector3(t->size.x / (n - 1), t->size.y, t->size.z / (n - 1)));
  field->buildAccelerator();
  s.shape = std::move(field);
  s.terrain_offset = Vec3(t->size.x * 0.5f, (lo + hi) * 0.5f * t->size.y, t->size.z * 0.5f);
  return s;
}

}  // namespace

BuiltShape build_shape(const Collider& c) {
  switch (c.kind()) {
    case ColliderKind::box:
      return box_shape(static_cast<const BoxCollider&>(c));
    case ColliderKind::sphere:
      return sphere_shape(static_cast<const SphereCollider&>(c));
    case ColliderKind::capsule:
      return capsule_shape(static_cast<const CapsuleCollider&>(c));
    case ColliderKind::mesh:
      return mesh_shape(static_cast<const MeshCollider&>(c));
    case ColliderKind::terrain:
      return terrain_shape(static_cast<const TerrainCollider&>(c));
  }
  return {};
}

}  // namespace uptilt::detail
