// Ray casts: the closest solid collider along a ray, skipping triggers and one body.

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const BodyState* ignore)
      : ClosestRayResultCallback(from, to), ignore_(ignore) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse()) return false;
    const ObjectRef* ref = WorldImpl::ref_of(o);
    return !(ignore_ && ref && ref->body == ignore_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a compound body Bullet reports the child's index as the triangle index.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }

  int child = -1;

 private:
  const BodyState* ignore_;
};

// Distance along the unit ray at which it leaves the box, or −1 when it misses the box.
float exit_distance(const btVector3& lo, const btVector3& hi, Vec3 origin, Vec3 dir) {
  float t_in = 0, t_out = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return -1;
      continue;
    }
    float t0 = (lo[i] - origin[i]) / dir[i], t1 = (hi[i] - origin[i]) / dir[i];
    if (t0 > t1) std::swap(t0, t1);
    t_in = std::max(t_in, t0);
    t_out = std::min(t_out, t1);
  }
  return t_in <= t_out ? t_out : -1;
}

}  // namespace

bool WorldImpl::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
                        const Rigidbody* ignore) {
  sync();
  const float length = glm::length(direction);
  if (!(length > 0) || !(max_distance > 0) || std::isnan(max_distance)) return false;
  const Vec3 dir = direction / length;
  // A long ray is cut where it leaves everything there is: Bullet's hit fraction is a float,
  // so a needlessly long ray loses millimetres.
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const float leave = exit_distance(lo, hi, origin, dir);
  if (leave < 0) return false;
  const float reach = std::min(max_distance, leave + 1);
  const btVector3 from = to_bt(origin), to = to_bt(origin + dir * reach);
  RayCallback cb(from, to, ignore ? ignore->state_.get() : nullptr);
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const ObjectRef* ref = ref_of(cb.m_collisionObject);
  if (!ref) return false;
  hit.point = to_vec(cb.m_hitPointWorld);
  hit.normal = glm::normalize(to_vec(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = collider_of(*ref, cb.child);
  hit.object = hit.collider ? &hit.collider->object() : ref->object;
  return true;
}

}  // namespace uptilt::detail
