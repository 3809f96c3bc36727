#pragma once
// Private to this folder: the values of a collider that decide its Bullet shape, and the
// quick check that they are unchanged.

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"

namespace uptilt::detail {

// A collider's values that decide its Bullet shape; any change rebuilds the shape. Made and
// compared for every collider on every sync (the fields are public and may change at any
// time), so it is built without virtual calls, from the kind the collider joined with, and
// compared as bytes: every member is written and there is no padding.
struct ShapeKey {
  Vec4 dims{0};
  Vec3 center{0};
  uint32_t trigger = 0;
  const void* data = nullptr;
  const void* data2 = nullptr;
  uint64_t data_size = 0;
  uint64_t revision = 0;
  // Any value written differently counts as a change (a NaN that stays NaN does not).
  bool operator==(const ShapeKey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(ShapeKey) == 16 + 12 + 4 + 8 + 8 + 8 + 8, "ShapeKey must have no padding");

inline ShapeKey make_key(const Collider& c, ColliderKind kind) {
  ShapeKey k;
  k.trigger = c.is_trigger ? 1 : 0;
  k.center = c.center;
  switch (kind) {
    case ColliderKind::box:
      k.dims = Vec4(static_cast<const BoxCollider&>(c).size, 0);
      break;
    case ColliderKind::sphere:
      k.dims.x = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      k.dims = Vec4(cap.radius, cap.height, static_cast<float>(cap.axis()), 0);
      break;
    }
    case ColliderKind::mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      k.data = m.vertices.data();
      k.data2 = m.indices.data();
      k.data_size = m.vertices.size() + m.indices.size();
      k.revision = m.revision();
      break;
    }
    case ColliderKind::terrain:
      if (const Terrain* t = static_cast<const TerrainCollider&>(c).terrain()) {
        k.dims = Vec4(t->size, static_cast<float>(t->side()));
        k.data = t;
        k.data2 = t->heights.data();
        k.data_size = t->heights.size();
        k.revision = t->revision();
      }
      break;
  }
  return k;
}

// Bitwise equality, as ShapeKey compares.
inline bool same_bits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool same_bits(Vec3 a, Vec3 b) {
  return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z);
}

// make_key(c, kind) == key, reading the fields of boxes, spheres and capsules in place rather
// than building a key to compare (the check sync makes of every collider).
inline bool key_matches(const Collider& c, ColliderKind kind, const ShapeKey& key) {
  const bool base =
      (static_cast<uint32_t>(c.is_trigger) == key.trigger) && same_bits(c.center, key.center);
  switch (kind) {
    case ColliderKind::box:
      return base && same_bits(static_cast<const BoxCollider&>(c).size, Vec3(key.dims));
    case ColliderKind::sphere:
      return base && same_bits(static_cast<const SphereCollider&>(c).radius, key.dims.x);
    case ColliderKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return base && same_bits(cap.radius, key.dims.x) && same_bits(cap.height, key.dims.y) &&
             same_bits(static_cast<float>(cap.axis()), key.dims.z);
    }
    case ColliderKind::mesh:
    case ColliderKind::terrain:
      break;
  }
  return make_key(c, kind) == key;
}

}  // namespace uptilt::detail
