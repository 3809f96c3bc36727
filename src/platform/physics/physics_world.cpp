#include "platform/physics/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics/world_impl.h"

namespace uptilt {

namespace detail {

namespace {

void on_pre_tick(btDynamicsWorld* world, btScalar dt) {
  static_cast<WorldImpl*>(world->getWorldUserInfo())->pre_tick(dt);
}

void on_post_tick(btDynamicsWorld* world, btScalar dt) {
  static_cast<WorldImpl*>(world->getWorldUserInfo())->post_tick(dt);
}

}  // namespace

WorldImpl::WorldImpl(Scene& s) : scene(&s) {
  s.track_moves();
  terrain_meets_part.m_swapped = true;
  for (const int part : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
    dispatcher.registerCollisionCreateFunc(part, TERRAIN_SHAPE_PROXYTYPE, &part_meets_terrain);
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, part, &terrain_meets_part);
  }
  // Bullet's own box-box test keeps only overlapping points: a box landing almost flat on a
  // slightly leaning face (a gate's bar) is stopped by its lower edge alone and spun tens of
  // degrees within the step, its far side deep in the face. Clipping the faces as polyhedra
  // also keeps the points about to touch, so the solver stops the whole face.
  dispatcher.registerCollisionCreateFunc(
      BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
      config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                             CONVEX_HULL_SHAPE_PROXYTYPE));
  // Gravity, damping and the gyroscopic term are ours (pre_tick); Bullet sees none of them.
  world.setGravity(btVector3(0, 0, 0));
  world.setInternalTickCallback(on_pre_tick, this, true);
  world.setInternalTickCallback(on_post_tick, this, false);
  // Deep penetrations are pushed out by moving only, never by turning: post_tick integrates
  // the rotation from the step's start, which a turning push-out would have changed.
  world.getSolverInfo().m_splitImpulseTurnErp = 0;
  // post_tick sets every dynamic body's pose, so Bullet's own turn would be thrown away.
  world.set_tick_callback_sets_poses(true);
}

WorldImpl::~WorldImpl() {
  for (auto& bs : bodies)
    if (bs->in_world) world.removeRigidBody(bs->body.get());
  for (auto& cs : colliders)
    if (cs && cs->object) world.removeCollisionObject(cs->object.get());
}

}  // namespace detail

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<detail::WorldImpl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const {
  return *impl_->scene;
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::set_gravity(Vec3 g) {
  impl_->gravity = g;
}

void PhysicsWorld::fixed_step(float dt) {
  if (dt > 0) impl_->step(dt);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
                           const Rigidbody* ignore) const {
  return impl_->raycast(origin, direction, max_distance, hit, ignore);
}

void PhysicsWorld::add(Rigidbody& body) {
  impl_->add_body(body);
}
void PhysicsWorld::remove(Rigidbody& body) {
  impl_->remove_body(body);
}
void PhysicsWorld::add(Collider& collider) {
  impl_->add_collider(collider);
}
void PhysicsWorld::remove(Collider& collider) {
  impl_->remove_collider(collider);
}

void install_physics(Engine& engine) {
  engine.add_module_factory(
      [](Scene& scene) { scene.add_module(std::make_unique<PhysicsWorld>(scene)); });
}

}  // namespace uptilt
