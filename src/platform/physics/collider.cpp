#include "platform/physics/collider.h"

#include <algorithm>
#include <limits>

#include "platform/engine/inspector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain.h"
#include "platform/physics/world_impl.h"

namespace uptilt {

namespace {

// Half extents in world axes of a box of half extents `half` turned by `rotation`.
Vec3 turned_extent(Quat rotation, Vec3 half) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  Vec3 e{0};
  for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * half[col];
  return e;
}

}  // namespace

void Collider::inspect(Inspector& in) {
  // A writer (the loader, the console) may change any field listed below or in a subclass.
  if (!in.reading()) changed();
  in.field("is_trigger", is_trigger);
  in.field("center", center);
}

void Collider::changed() {
  if (detail::ColliderState* cs = state_.get()) cs->world->note_fields(*cs);
}

void Collider::on_enable() {
  if (auto* world = scene().module<PhysicsWorld>()) world->add(*this);
}

void Collider::on_disable() {
  if (auto* world = scene().module<PhysicsWorld>()) world->remove(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
  // Worked out from the hierarchy, not from the world's last sync: right from the moment both
  // have joined, and right after a move under or away from a body.
  if (!state_) return nullptr;
  const detail::BodyState* owner = detail::WorldImpl::find_owner(*this);
  return owner ? owner->rb : nullptr;
}

void BoxCollider::inspect(Inspector& in) {
  Collider::inspect(in);
  in.field("size", size);
}

Bounds BoxCollider::bounds() const {
  return {world_center(), 2.0f * turned_extent(object().rotation(), scaled_size() * 0.5f)};
}

void SphereCollider::inspect(Inspector& in) {
  Collider::inspect(in);
  in.field("radius", radius);
}

float SphereCollider::scaled_radius() const {
  const Vec3 s = abs_scale();
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
  return {world_center(), Vec3(2 * scaled_radius())};
}

void CapsuleCollider::inspect(Inspector& in) {
  Collider::inspect(in);
  in.field("radius", radius);
  in.field("height", height);
  in.field("direction", direction);
}

float CapsuleCollider::scaled_radius() const {
  const Vec3 s = abs_scale();
  const int a = axis();
  return std::abs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
}

float CapsuleCollider::scaled_height() const {
  return std::max(std::abs(height) * abs_scale()[axis()], 2 * scaled_radius());
}

Bounds CapsuleCollider::bounds() const {
  Vec3 along{0};
  along[axis()] = 0.5f * scaled_height() - scaled_radius();
  const Vec3 tip = object().rotation() * along;
  return {world_center(), 2.0f * (glm::abs(tip) + Vec3(scaled_radius()))};
}

void MeshCollider::inspect(Inspector& in) {
  Collider::inspect(in);
  int32_t vertex_count = static_cast<int32_t>(vertices.size() / 3);
  int32_t index_count = static_cast<int32_t>(indices.size());
  in.field("vertex_count", vertex_count);
  in.field("index_count", index_count);
  if (!in.reading()) {
    vertices.resize(static_cast<size_t>(std::max(vertex_count, 0)) * 3);
    indices.resize(static_cast<size_t>(std::max(index_count, 0)));
    ++revision_;
  }
  in.field("vertices", std::span<float>(vertices));
  in.field("indices", std::span<int32_t>(indices));
}

void MeshCollider::set_mesh(std::vector<float> xyz, std::vector<int32_t> triangle_indices) {
  vertices = std::move(xyz);
  indices = std::move(triangle_indices);
  ++revision_;
  changed();
}

Bounds MeshCollider::bounds() const {
  if (vertices.size() < 3) return {world_center(), Vec3(0)};
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const Vec3 p =
        object().transform_point(center + Vec3(vertices[i], vertices[i + 1], vertices[i + 2]));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

Terrain* TerrainCollider::terrain() const {
  return object().get<Terrain>();
}

Bounds TerrainCollider::bounds() const {
  const Terrain* t = terrain();
  const Vec3 corner = object().position();
  if (!t) return {corner, Vec3(0)};
  const Vec3 lo(corner.x, corner.y + t->min_height() * t->size.y, corner.z);
  const Vec3 hi(corner.x + t->size.x, corner.y + t->max_height() * t->size.y, corner.z + t->size.z);
  return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace uptilt
