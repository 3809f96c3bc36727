// Bodies: joining and leaving, their shapes and mass properties, the velocity update of each
// step, the integration of rotation and continuous collision detection.

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

// Below this turn per step, radians, a rotation is the identity.
constexpr float kTinyTurn = 1e-9f;

// How far past a box's face a sweep stops a box, metres. Bullet's box-box test reports a pair
// only once the boxes overlap: stopped exactly on the face, the body would stay there with its
// speed, stopped again every step, and the solver would never see the pair. This far in, the
// next step's contacts take its speed. Other pairs report contacts short of touching and are
// stopped on the surface: the solver handles those better than overlaps.
constexpr btScalar kBoxBite = 0.01f;

bool is_box(const btCollisionShape& s) {
  return s.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// A unit quaternion turned by ω for dt, exactly: Bullet's own step caps the turn at π/4 per
// step (39 rad/s at 0.02 s), short of the 55 rad/s a quad spins and the 99 of a wreck.
btQuaternion integrate_rotation(const btQuaternion& q0, const btVector3& w, float dt) {
  const btScalar speed = w.length();
  if (speed * dt < kTinyTurn) return q0;
  const btQuaternion turn(w / speed, speed * dt);
  return (turn * q0).normalized();
}

// Closest surface on the way from `from` to `to` that faces the motion; skips the body
// itself, its own colliders and triggers.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const BodyState& me, const btVector3& from, const btVector3& to, btScalar allowed)
      : ClosestConvexResultCallback(from, to), me_(me), motion_(to - from), allowed_(allowed) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == me_.body.get() || !o->hasContactResponse()) return false;
    if (const ObjectRef* ref = WorldImpl::ref_of(o); ref && ref->body == &me_) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
    // A surface the motion leaves or slides along does not stop it.
    if (n.dot(motion_) >= -allowed_) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }

 private:
  const BodyState& me_;
  btVector3 motion_;
  btScalar allowed_;
};

}  // namespace

void WorldImpl::add_body(Rigidbody& rb) {
  if (rb.state_) return;
  auto bs = std::make_unique<BodyState>();
  bs->rb = &rb;
  bs->ref.id = next_id++;
  bs->ref.object = &rb.object();
  bs->ref.body = bs.get();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bs->empty, btVector3(1, 1, 1));
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  bs->body = std::make_unique<btRigidBody>(info);
  bs->body->setUserPointer(&bs->ref);
  bs->body->setFlags(0);  // no gyroscopic term
  bs->body->setLinearVelocity(to_bt(rb.velocity_));
  bs->body->setAngularVelocity(to_bt(rb.angular_velocity_));
  rb.state_.set(bs.get());
  bodies.push_back(std::move(bs));
  topology_dirty = true;
}

void WorldImpl::remove_body(Rigidbody& rb) {
  BodyState* bs = rb.state_.get();
  if (!bs) return;
  rb.velocity_ = to_vec(bs->body->getLinearVelocity());
  rb.angular_velocity_ = to_vec(bs->body->getAngularVelocity());
  if (bs->in_world) world.removeRigidBody(bs->body.get());
  close_up_colliders();
  for (auto& cs : colliders)
    if (cs->owner == bs) {
      cs->owner = nullptr;
      cs->ref.body = nullptr;
      cs->part = false;
    }
  rb.state_.set(nullptr);
  std::erase_if(bodies, [bs](const auto& p) { return p.get() == bs; });
  topology_dirty = true;
}

void WorldImpl::sync_body(BodyState& bs) {
  const Rigidbody& rb = *bs.rb;
  const GameObject& o = rb.object();
  const uint32_t rev = o.transform_revision();
  if (rb.is_kinematic_ != bs.kinematic) bs.dirty = true;
  if (!bs.dirty && rev != bs.seen_revision && glm::abs(o.lossy_scale()) != bs.seen_scale)
    bs.dirty = true;
  if (bs.dirty) {
    rebuild_body(bs);
    return;
  }
  if (rb.mass_ != bs.mass || rb.freeze_rotation_ != bs.freeze) apply_settings(bs);
  if (rev != bs.seen_revision) teleport(bs);
}

void WorldImpl::rebuild_body(BodyState& bs) {
  btRigidBody& body = *bs.body;
  const GameObject& o = bs.rb->object();
  if (bs.in_world) world.removeRigidBody(&body);
  bs.in_world = false;
  body.setCollisionShape(&bs.empty);
  bs.compound.reset();
  bs.shapes.clear();
  bs.parts.clear();

  // Each part's pose relative to the body object, in its axes and world metres.
  struct Piece {
    Vec3 position;
    Quat rotation;
  };
  std::vector<Piece> pieces;
  const Quat to_body = glm::inverse(o.rotation());
  for (auto& cs : colliders) {
    if (cs->owner != &bs || !cs->part) continue;
    Collider& c = *cs->collider;
    cs->key = make_key(c, cs->kind);
    cs->seen_revision = relative_revision(*cs);
    BuiltShape s = build_shape(c);
    if (!s.shape) continue;
    pieces.push_back({to_body * (c.object().transform_point(c.center) - o.position()),
                      to_body * c.object().rotation()});
    bs.shapes.push_back(std::move(s));
    bs.parts.push_back(&c);
  }

  // Uniform density: each part weighs in by its volume.
  float total = 0;
  for (const BuiltShape& s : bs.shapes) total += s.volume;
  auto share = [&](size_t i) {
    return total > 0 ? bs.shapes[i].volume / total : 1.0f / static_cast<float>(bs.shapes.size());
  };
  Vec3 com{0};
  for (size_t i = 0; i < pieces.size(); ++i) com += share(i) * pieces[i].position;
  // Moments per kg about the centre of mass: each part's turned moments plus its offset
  // (parallel axes); only the diagonal is kept.
  Vec3 unit{0};
  for (size_t i = 0; i < pieces.size(); ++i) {
    const glm::mat3 r = glm::mat3_cast(pieces[i].rotation);
    const Vec3 d = pieces[i].position - com;
    const Vec3 u = bs.shapes[i].unit_inertia;
    Vec3 turned{0};
    for (int row = 0; row < 3; ++row)
      for (int k = 0; k < 3; ++k) turned[row] += r[k][row] * r[k][row] * u[k];
    unit += share(i) *
            (turned + Vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y));
  }
  if (pieces.empty()) unit = Vec3(1.0f / 6.0f);  // a unit cube, for a body with no shape
  bs.com_offset = com;
  bs.unit_inertia = glm::max(unit, Vec3(1e-9f));

  bs.ccd_radius = 0;
  for (size_t i = 0; i < bs.shapes.size(); ++i)
    bs.ccd_radius =
        i == 0 ? bs.shapes[i].inner_radius : std::min(bs.ccd_radius, bs.shapes[i].inner_radius);

  if (pieces.size() == 1 && std::abs(pieces[0].rotation.w) > 1 - 1e-6f) {
    body.setCollisionShape(bs.shapes[0].shape.get());
  } else if (!pieces.empty()) {
    bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i)
      bs.compound->addChildShape(
          btTransform(to_bt(pieces[i].rotation), to_bt(pieces[i].position - com)),
          bs.shapes[i].shape.get());
    body.setCollisionShape(bs.compound.get());
  }

  apply_settings(bs);
  const btTransform t(to_bt(o.rotation()), to_bt(o.position() + o.rotation() * com));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.updateInertiaTensor();
  if (bs.kinematic)
    world.addRigidBody(&body, kKinematicGroup, kDynamicGroup | kTriggerGroup);
  else
    world.addRigidBody(&body, kDynamicGroup, btBroadphaseProxy::AllFilter);
  // Our velocity update runs every step, so a body never sleeps.
  body.forceActivationState(DISABLE_DEACTIVATION);
  bs.in_world = true;
  bs.dirty = false;
  bs.seen_revision = o.transform_revision();
  bs.seen_scale = glm::abs(o.lossy_scale());
}

void WorldImpl::apply_settings(BodyState& bs) {
  Rigidbody& rb = *bs.rb;
  btRigidBody& body = *bs.body;
  bs.mass = rb.mass_;
  bs.kinematic = rb.is_kinematic_;
  bs.freeze = rb.freeze_rotation_;
  const float mass = std::max(rb.mass_, 1e-6f);
  const Vec3 inertia = mass * bs.unit_inertia;
  rb.inertia_ = inertia;
  bs.inv_inertia = 1.0f / inertia;
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (bs.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setMassProps(mass, to_bt(inertia));
    body.setCollisionFlags(flags);
  }
  body.setAngularFactor(bs.freeze ? 0 : 1);
  if (bs.freeze) body.setAngularVelocity(btVector3(0, 0, 0));
  body.updateInertiaTensor();
}

void WorldImpl::teleport(BodyState& bs) {
  const GameObject& o = bs.rb->object();
  if (!accept_object_pose(bs)) {
    bs.seen_revision = o.transform_revision();
    return;
  }
  const Quat q = o.rotation();
  const btTransform t(to_bt(q), to_bt(o.position() + q * bs.com_offset));
  // A kinematic body keeps its previous pose as the step's start, so Bullet derives its
  // velocity from the move; a dynamic one keeps its velocity and jumps.
  if (bs.kinematic)
    bs.body->setWorldTransform(t);
  else
    bs.body->setCenterOfMassTransform(t);
  world.updateSingleAabb(bs.body.get());
  bs.seen_revision = o.transform_revision();
}

void WorldImpl::step(float dt) {
  sync();
  world.stepSimulation(dt, 0);
  write_back();
  dispatch_events();
}

void WorldImpl::pre_tick(float dt) {
  const btVector3 g = to_bt(gravity);
  for (auto& p : bodies) {
    BodyState& bs = *p;
    if (!bs.in_world) continue;
    btRigidBody& body = *bs.body;
    if (bs.kinematic) {
      bs.impact_velocity = to_vec(body.getLinearVelocity());
      continue;
    }
    const Rigidbody& rb = *bs.rb;
    const btTransform& t = body.getWorldTransform();
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    v += (to_bt(rb.force_) / std::max(rb.mass_, 1e-6f) +
          (rb.use_gravity_ ? g : btVector3(0, 0, 0))) *
         dt;
    // I⁻¹ in world axes is R I⁻¹ Rᵀ for the principal moments I in body axes.
    const btMatrix3x3& r = t.getBasis();
    w += r * ((r.transpose() * to_bt(rb.torque_)) * to_bt(bs.inv_inertia)) * dt;
    v *= std::max(0.0f, 1 - rb.drag_ * dt);
    w *= std::max(0.0f, 1 - rb.angular_drag_ * dt);
    const float limit = std::max(rb.max_angular_velocity_, 0.0f);
    if (const btScalar speed = w.length(); speed > limit) w *= limit / speed;
    if (bs.freeze) w.setZero();
    accept_velocities(bs, v, w);
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    bs.impact_velocity = to_vec(v);
    bs.start_rotation = t.getRotation();
    bs.start_origin = t.getOrigin();
  }
}

void WorldImpl::post_tick(float dt) {
  // The solver leaves the rotation as it was (no turning push-out, see the constructor), so
  // the rotation is integrated again from the step's start with the final ω, uncut.
  for (auto& p : bodies) {
    BodyState& bs = *p;
    bs.swept.other = nullptr;
    if (!bs.in_world || bs.kinematic) continue;
    btRigidBody& body = *bs.body;
    btQuaternion q = integrate_rotation(bs.start_rotation, body.getAngularVelocity(), dt);
    btVector3 origin = body.getWorldTransform().getOrigin();
    if (!accept_pose(bs, q, origin)) {
      body.proceedToTransform(btTransform(q, origin));
      continue;
    }
    if (bs.rb->continuous_ && bs.ccd_radius > 0)
      origin = sweep(bs, bs.start_rotation, bs.start_origin, q, origin);
    origin = above_terrain(bs, q, origin);
    body.proceedToTransform(btTransform(q, origin));
  }
}

btVector3 WorldImpl::above_terrain(const BodyState& bs, const btQuaternion& q,
                                   btVector3 origin) const {
  // The solver works on this step's velocities at the step's start: a part turning fast as it
  // lands can swing below the ground by the end of the step. Nothing is ever under a height
  // field, so the body is lifted back onto it; its velocity is the contacts' business.
  const btCollisionShape& shape = *bs.body->getCollisionShape();
  for (const ColliderState* cs : terrains) {
    if (!cs->object) continue;
    const auto& field = static_cast<const TerrainShape&>(*cs->built.shape);
    const btTransform& ground = cs->object->getWorldTransform();
    btVector3 lo, hi;
    cs->object->getCollisionShape()->getAabb(ground, lo, hi);
    btVector3 part_lo, part_hi;
    shape.getAabb(btTransform(q, origin), part_lo, part_hi);
    if (part_lo.y() > hi.y() || part_hi.x() < lo.x() || part_lo.x() > hi.x() ||
        part_hi.z() < lo.z() || part_lo.z() > hi.z())
      continue;
    origin.setY(origin.y() + field.lift_out(ground, shape, btTransform(q, origin)));
  }
  return origin;
}

btVector3 WorldImpl::sweep(BodyState& bs, const btQuaternion& turn_from, const btVector3& from,
                           const btQuaternion& turn_to, const btVector3& to) {
  const btScalar r = bs.ccd_radius;
  // Motion below the radius cannot skip a surface the discrete test would miss.
  if ((to - from).length2() <= r * r) return to;
  const btScalar allowed = world.getDispatchInfo().m_allowedCcdPenetration;
  // The body's own parts are swept, turning as they go: a sphere inside would pass beside a
  // thin post that an arm of the quad meets.
  const btTransform start(turn_from, from), end(turn_to, to);
  btScalar first = 1;
  BodyState::SweptHit& met = bs.swept;
  bool boxes = false;  // a box part met a box
  auto cast = [&](const btConvexShape& part, const btTransform& offset, int child) {
    const btTransform a = start * offset, b = end * offset;
    SweepCallback hit(bs, a.getOrigin(), b.getOrigin(), allowed);
    world.convexSweepTest(&part, a, b, hit);
    if (hit.hasHit() && hit.m_closestHitFraction < first) {
      first = hit.m_closestHitFraction;
      met = {hit.m_hitCollisionObject, child, hit.m_hitNormalWorld, hit.m_hitPointWorld};
      boxes = is_box(part) && is_box(*hit.m_hitCollisionObject->getCollisionShape());
    }
  };
  const btCollisionShape& shape = *bs.body->getCollisionShape();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (compound.getChildShape(i)->isConvex())
        cast(*static_cast<const btConvexShape*>(compound.getChildShape(i)),
             compound.getChildTransform(i), i);
  } else if (shape.isConvex()) {
    cast(static_cast<const btConvexShape&>(shape), btTransform::getIdentity(), -1);
  }
  if (first >= 1) return to;
  // The callback only keeps surfaces the motion runs into, so approach > allowed ≥ 0.
  const btScalar approach = -(to - from).dot(met.normal);
  if (boxes && approach > 0) first = std::min<btScalar>(1, first + kBoxBite / approach);
  return from.lerp(to, first);
}

void WorldImpl::write_back() {
  for (auto& p : bodies) {
    BodyState& bs = *p;
    Rigidbody& rb = *bs.rb;
    rb.force_ = Vec3(0);
    rb.torque_ = Vec3(0);
    if (!bs.in_world || bs.kinematic) continue;
    GameObject& o = rb.object();
    const btTransform& t = bs.body->getWorldTransform();
    const Quat q = to_quat(t.getRotation());
    o.set_rotation(q);
    o.set_position(to_vec(t.getOrigin()) - q * bs.com_offset);
    bs.seen_revision = o.transform_revision();
    // Ray casts before the next step see the body where it now is.
    world.updateSingleAabb(bs.body.get());
    for (ColliderState* rider : bs.riders) sync_own(*rider);
  }
  // Nothing but the lines above moved an object since the step's sync, and their moves are
  // mirrored already: the next sync need not look at the bodies' children again.
  scene->clear_moved();
}

}  // namespace uptilt::detail
