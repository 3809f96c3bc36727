// Contacts of body parts with a height field. Bullet meets a height field triangle by triangle,
// each triangle a thin convex piece: a box smaller than a cell that sinks a little into one is
// pushed sideways or down by its edges, falls through, and the terrain lets go of it. A height
// field is the top of solid ground, so here every point of a part below the surface is pushed
// out along the normal of the triangle it is over, however deep it is.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/terrain_shape.h"

namespace uptilt::detail {

bool TerrainShape::surface_at(const btVector3& local, btVector3& on_plane, btVector3& normal,
                              int& triangle) const {
  const btVector3& scale = getLocalScaling();
  const btScalar gx = local.x() / scale.x() + m_width * btScalar(0.5);
  const btScalar gz = local.z() / scale.z() + m_length * btScalar(0.5);
  if (!(gx >= 0 && gz >= 0 && gx <= m_width && gz <= m_length)) return false;
  const int ix = std::min(static_cast<int>(gx), m_heightStickWidth - 2);
  const int iz = std::min(static_cast<int>(gz), m_heightStickLength - 2);
  const btScalar tx = gx - static_cast<btScalar>(ix), tz = gz - static_cast<btScalar>(iz);
  btVector3 a, b, c;
  if (tx + tz <= 1) {
    getVertex(ix, iz, a);
    getVertex(ix, iz + 1, b);
    getVertex(ix + 1, iz, c);
    triangle = 2 * (iz * m_heightStickWidth + ix);
  } else {
    getVertex(ix + 1, iz, a);
    getVertex(ix, iz + 1, b);
    getVertex(ix + 1, iz + 1, c);
    triangle = 2 * (iz * m_heightStickWidth + ix) + 1;
  }
  normal = (b - a).cross(c - a);
  if (normal.y() < 0) normal = -normal;
  const btScalar length = normal.length();
  if (!(length > 0)) return false;
  normal /= length;
  on_plane = a;
  return true;
}

btScalar TerrainShape::clearance(const btVector3& local) const {
  const btVector3& scale = getLocalScaling();
  const btScalar gx = local.x() / scale.x() + m_width * btScalar(0.5);
  const btScalar gz = local.z() / scale.z() + m_length * btScalar(0.5);
  if (!(gx >= 0 && gz >= 0 && gx <= m_width && gz <= m_length)) return -BT_LARGE_FLOAT;
  const int ix = std::min(static_cast<int>(gx), m_heightStickWidth - 2);
  const int iz = std::min(static_cast<int>(gz), m_heightStickLength - 2);
  // The samples are floats (the constructor's), read in place.
  const float* row = m_heightfieldDataFloat + iz * m_heightStickWidth + ix;
  const btScalar h00 = row[0], h10 = row[1];
  const btScalar h01 = row[m_heightStickWidth], h11 = row[m_heightStickWidth + 1];
  const btScalar hi = std::max({h00, h10, h01, h11}), lo = std::min({h00, h10, h01, h11});
  // Both triangles of the cell lie below its highest sample, so the plane under the point does
  // too: the point is at least `above` over it vertically, and `above` times the plane's
  // normal y along the normal.
  const btScalar above = local.y() - (hi - m_localOrigin.y()) * scale.y();
  if (!(above > 0)) return -BT_LARGE_FLOAT;
  // A triangle whose corners differ by at most `rise` has a normal (−sz·Δx, sx·sz, −sx·Δz)
  // with |Δx|, |Δz| ≤ rise: its y is at least this.
  const btScalar rise = (hi - lo) * scale.y(), sx = scale.x(), sz = scale.z();
  const btScalar up =
      sx * sz / std::sqrt(sz * sz * rise * rise + sx * sx * sz * sz + sx * sx * rise * rise);
  return above * up;
}

namespace {

// How much a distance computed from the surface's plane can be off by rounding, m, with room to
// spare: a point dismissed by clearance() is one the exact test would dismiss too.
constexpr btScalar kRounding = 1e-3f;

// A point of a part with the radius around it: box corners have none, sphere and capsule
// centres their radius.
struct Probe {
  btVector3 centre;
  btScalar radius;
};

// The points whose lowest spots are the part's candidates for touching, world frame.
int probes_of(const btCollisionShape* shape, const btTransform& t, std::array<Probe, 8>& out) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] = {
            t(btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z())),
            0};
      return 8;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      out[0] = {t.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius()};
      return 1;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      btVector3 axis(0, 0, 0);
      axis[capsule->getUpAxis()] = capsule->getHalfHeight();
      out[0] = {t(axis), capsule->getRadius()};
      out[1] = {t(-axis), capsule->getRadius()};
      return 2;
    }
    default:
      return 0;
  }
}

}  // namespace

btScalar TerrainShape::lift_out(const btTransform& ground, const btCollisionShape& part,
                                const btTransform& pose) const {
  if (part.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(part);
    btScalar lift = 0;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      lift = std::max(
          lift, lift_out(ground, *compound.getChildShape(i), pose * compound.getChildTransform(i)));
    return lift;
  }
  std::array<Probe, 8> probes;
  const int count = probes_of(&part, pose, probes);
  btScalar lift = 0;
  for (int i = 0; i < count; ++i) {
    const Probe& p = probes[static_cast<size_t>(i)];
    const btVector3 local = ground.invXform(p.centre);
    if (clearance(local) - p.radius > kRounding) continue;  // above the ground: no lift
    btVector3 on_plane, normal;
    int triangle = 0;
    if (!surface_at(local, on_plane, normal, triangle)) continue;
    normal = ground.getBasis() * normal;
    const btScalar depth = p.radius - (p.centre - ground(on_plane)).dot(normal);
    // Straight up by depth / n.y puts the point back on the plane.
    if (depth > 0 && normal.y() > btScalar(1e-3)) lift = std::max(lift, depth / normal.y());
  }
  return lift;
}

namespace {

class TerrainContactAlgorithm final : public btCollisionAlgorithm {
 public:
  TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, bool part_first)
      : btCollisionAlgorithm(ci), manifold_(ci.m_manifold), part_first_(part_first) {}

  ~TerrainContactAlgorithm() override {
    if (own_manifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult*) override {
    const btCollisionObjectWrapper& part = part_first_ ? *body0 : *body1;
    const btCollisionObjectWrapper& ground = part_first_ ? *body1 : *body0;
    const btCollisionObject* part_object = part.getCollisionObject();
    const btCollisionObject* ground_object = ground.getCollisionObject();
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(part_object, ground_object);
      own_manifold_ = true;
    }
    // The manifold's first body is A: normals point from B towards A.
    const bool part_is_a = manifold_->getBody0() == part_object;
    const auto& field = *static_cast<const TerrainShape*>(ground.getCollisionShape());
    const btTransform& ground_t = ground.getWorldTransform();
    // Points that this step's motion may bring to the surface are kept as well (at a distance,
    // so the solver lets them come no closer than that): a fall of a few centimetres a step
    // would otherwise sink in before its first contact.
    const btScalar threshold = manifold_->getContactBreakingThreshold();
    const btRigidBody* body = btRigidBody::upcast(part_object);
    const btScalar dt = info.m_timeStep > 0 ? info.m_timeStep : btScalar(1) / 60;

    std::array<Probe, 8> probes;
    const int count = probes_of(part.getCollisionShape(), part.getWorldTransform(), probes);
    struct Found {
      btVector3 on_part, on_ground, normal;  // world; normal up from the ground
      btScalar distance;
      int triangle;
    };
    std::array<Found, 8> found;
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const Probe& p = probes[static_cast<size_t>(i)];
      const btVector3 local = ground_t.invXform(p.centre);
      const btVector3 velocity =
          body ? body->getVelocityInLocalPoint(p.centre - body->getCenterOfMassPosition())
               : btVector3(0, 0, 0);
      // Farther than any reach the point's speed allows: not kept, whatever the plane.
      if (field.clearance(local) - p.radius >= threshold + velocity.length() * dt * 2 + kRounding)
        continue;
      btVector3 on_plane, normal;
      int triangle = 0;
      if (!field.surface_at(local, on_plane, normal, triangle)) continue;
      normal = ground_t.getBasis() * normal;
      on_plane = ground_t(on_plane);
      const btScalar distance = (p.centre - on_plane).dot(normal) - p.radius;
      btScalar reach = threshold;
      if (body) {
        const btScalar closing = -velocity.dot(normal);
        reach += std::max(closing, btScalar(0)) * dt * 2;
      }
      if (distance >= reach) continue;
      const btVector3 on_part = p.centre - normal * p.radius;
      // Kept deepest first (insertion; there are at most eight).
      int at = n++;
      for (; at > 0 && found[static_cast<size_t>(at - 1)].distance > distance; --at)
        found[static_cast<size_t>(at)] = found[static_cast<size_t>(at - 1)];
      found[static_cast<size_t>(at)] = {on_part, on_part - normal * distance, normal, distance,
                                        triangle};
    }
    // The deepest four hold the part; a manifold keeps no more.
    n = std::min(n, static_cast<int>(MANIFOLD_CACHE_SIZE));

    // Points carry their impulses over from the last step where they match one, for a quiet
    // rest; points not found again go.
    std::array<btManifoldPoint, MANIFOLD_CACHE_SIZE> points;
    const btTransform& ta = manifold_->getBody0()->getWorldTransform();
    const btTransform& tb = manifold_->getBody1()->getWorldTransform();
    const btScalar friction =
        btManifoldResult::calculateCombinedFriction(part_object, ground_object);
    const btScalar restitution =
        btManifoldResult::calculateCombinedRestitution(part_object, ground_object);
    for (int i = 0; i < n; ++i) {
      const Found& f = found[static_cast<size_t>(i)];
      const btVector3 on_a = part_is_a ? f.on_part : f.on_ground;
      const btVector3 on_b = part_is_a ? f.on_ground : f.on_part;
      btManifoldPoint pt(ta.invXform(on_a), tb.invXform(on_b), part_is_a ? f.normal : -f.normal,
                         f.distance);
      pt.m_positionWorldOnA = on_a;
      pt.m_positionWorldOnB = on_b;
      pt.m_combinedFriction = friction;
      pt.m_combinedRestitution = restitution;
      const int child = part.m_index, terrain_part = f.triangle;
      pt.m_partId0 = part_is_a ? part.m_partId : -1;
      pt.m_partId1 = part_is_a ? -1 : part.m_partId;
      pt.m_index0 = part_is_a ? child : terrain_part;
      pt.m_index1 = part_is_a ? terrain_part : child;
      if (const int old = manifold_->getCacheEntry(pt); old >= 0) {
        const btManifoldPoint& o = manifold_->getContactPoint(old);
        pt.m_appliedImpulse = o.m_appliedImpulse;
        pt.m_appliedImpulseLateral1 = o.m_appliedImpulseLateral1;
        pt.m_appliedImpulseLateral2 = o.m_appliedImpulseLateral2;
        pt.m_lifeTime = o.m_lifeTime + 1;
      }
      points[static_cast<size_t>(i)] = pt;
    }
    manifold_->clearManifold();
    for (int i = 0; i < n; ++i) manifold_->addManifoldPoint(points[static_cast<size_t>(i)]);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // continuous motion is our own sweep's business
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_ && own_manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_;
  bool own_manifold_ = false;
  bool part_first_;
};

}  // namespace

btCollisionAlgorithm* TerrainContactFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper*,
    const btCollisionObjectWrapper*) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TerrainContactAlgorithm));
  return new (memory) TerrainContactAlgorithm(ci, !m_swapped);
}

}  // namespace uptilt::detail
