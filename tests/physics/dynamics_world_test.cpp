// The narrowed dynamics world against Bullet's own: the same content stepped in both gives the
// same poses and velocities bit for bit, through contacts between bodies and with statics,
// sleeping, a kinematic body, removals that reorder Bullet's object array, a moved static and
// a body added late.

#include "platform/physics/dynamics_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace uptilt::detail {
namespace {

constexpr float kDt = 0.02f;
constexpr int kSteps = 400;

// One world of either kind with its content; statics are plain objects that sleep, as the
// engine keeps them.
template <class World>
struct Pile {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floor_shape{btVector3(50, 1, 50)};
  btBoxShape small_box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.4f};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  size_t pusher_index = 0;  // kinematic, pushed through the pile
  bool engine_poses;        // the tick callback turns the bodies, as the engine's does
  std::vector<btQuaternion> start_rotations;

  explicit Pile(bool engine_poses_) : engine_poses(engine_poses_) {
    world.setForceUpdateAllAabbs(false);
    if (engine_poses) {
      world.setInternalTickCallback(&Pile::before_tick, this, true);
      world.setInternalTickCallback(&Pile::after_tick, this, false);
      if constexpr (std::is_same_v<World, DynamicsWorld>) world.set_tick_callback_sets_poses(true);
    }
    add_static(&floor_shape, {0, -1, 0});
    // Statics between the bodies, so Bullet's array interleaves the two kinds.
    for (int i = 0; i < 40; ++i) {
      add_static(i % 2 ? static_cast<btCollisionShape*>(&ball) : &small_box,
                 {-20.0f + static_cast<float>(i), 0.4f, static_cast<float>(i % 5) * 3 - 6});
      if (i % 8 == 0) add_body({static_cast<float>(i % 3) * 0.3f - 0.3f, 2 + 1.1f * i / 8, 0});
    }
    add_body({30, 0.5f, 30}).forceActivationState(DISABLE_DEACTIVATION);  // the others may sleep
    btRigidBody& pusher = add_body({-6, 0.6f, 0}, 0);
    pusher_index = bodies.size() - 1;
    pusher.setCollisionFlags(pusher.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    pusher.forceActivationState(DISABLE_DEACTIVATION);
  }
  ~Pile() {
    for (auto& b : bodies)
      if (b) world.removeRigidBody(b.get());
    for (auto& s : statics)
      if (s) world.removeCollisionObject(s.get());
  }

  static void before_tick(btDynamicsWorld* w, btScalar) {
    auto& pile = *static_cast<Pile*>(w->getWorldUserInfo());
    pile.start_rotations.clear();
    for (const auto& b : pile.bodies)
      pile.start_rotations.push_back(b ? b->getWorldTransform().getRotation() : btQuaternion());
  }
  // A turn about ω from the step's start, the pose set with everything derived from it.
  static void after_tick(btDynamicsWorld* w, btScalar dt) {
    auto& pile = *static_cast<Pile*>(w->getWorldUserInfo());
    for (size_t i = 0; i < pile.bodies.size(); ++i) {
      btRigidBody* b = pile.bodies[i].get();
      if (!b || !b->isActive() || b->isStaticOrKinematicObject()) continue;
      const btVector3 spin = b->getAngularVelocity();
      btQuaternion q = pile.start_rotations[i];
      if (spin.length2() > 0) q = btQuaternion(spin.normalized(), spin.length() * dt) * q;
      b->proceedToTransform(btTransform(q.normalized(), b->getWorldTransform().getOrigin()));
    }
  }

  void add_static(btCollisionShape* shape, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion(0.1f, 0.2f, 0, 1).normalized(), at));
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::DefaultFilter);
    o->setActivationState(ISLAND_SLEEPING);
    statics.push_back(std::move(o));
  }
  btRigidBody& add_body(btVector3 at, float mass = 1) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) small_box.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &small_box, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion(0.3f, 0, 0.1f, 1).normalized(), at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }

  void step(int n) {
    btRigidBody& pusher = *bodies[pusher_index];
    if (n < 120) {
      btTransform t = pusher.getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0.1f, 0, 0));
      pusher.setWorldTransform(t);
    }
    if (n == 30) {  // removals swap the last objects into the holes
      world.removeCollisionObject(statics[3].get());
      statics[3].reset();
      world.removeRigidBody(bodies[1].get());
      bodies[1].reset();
    }
    if (n == 40) {  // a static moved into the pile's way by its owner
      btCollisionObject& s = *statics[10];
      s.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 0.5f, 0.5f)));
      world.updateSingleAabb(&s);
    }
    if (n == 60) {  // a fast one, swept
      btRigidBody& late = add_body({0.2f, 6, 0.1f});
      late.setLinearVelocity(btVector3(0, -40, 0));
      if (engine_poses) {
        late.setDamping(0.1f, 0.2f);
      } else {
        late.setCcdMotionThreshold(0.01f);
        late.setCcdSweptSphereRadius(0.2f);
      }
    }
    world.stepSimulation(kDt, 0);
  }
};

template <class A, class B>
void expect_same_state(const Pile<A>& a, const Pile<B>& b, int step) {
  ASSERT_EQ(a.bodies.size(), b.bodies.size());
  for (size_t i = 0; i < a.bodies.size(); ++i) {
    if (!a.bodies[i]) continue;
    const btRigidBody& x = *a.bodies[i];
    const btRigidBody& y = *b.bodies[i];
    const btTransform tx = x.getWorldTransform(), ty = y.getWorldTransform();
    const btVector3 v[] = {tx.getOrigin(), x.getLinearVelocity(), x.getAngularVelocity()};
    const btVector3 w[] = {ty.getOrigin(), y.getLinearVelocity(), y.getAngularVelocity()};
    const btQuaternion qx = tx.getRotation(), qy = ty.getRotation();
    EXPECT_EQ(0, std::memcmp(v, w, sizeof v)) << "body " << i << " at step " << step;
    EXPECT_EQ(0, std::memcmp(&qx, &qy, sizeof qx)) << "body " << i << " at step " << step;
    EXPECT_EQ(x.getActivationState(), y.getActivationState()) << "body " << i;
  }
}

void fly_both(bool engine_poses) {
  Pile<btDiscreteDynamicsWorld> bullet(engine_poses);
  Pile<DynamicsWorld> ours(engine_poses);
  bool touched = false, slept = false;
  for (int n = 0; n < kSteps; ++n) {
    bullet.step(n);
    ours.step(n);
    expect_same_state(bullet, ours, n);
    if (::testing::Test::HasFailure()) return;
    touched = touched || bullet.dispatcher.getNumManifolds() > 3;
    for (const auto& b : bullet.bodies)
      slept = slept || (b && b->getActivationState() == ISLAND_SLEEPING);
  }
  // The case is only worth its name if it had piles of contacts and islands that slept.
  EXPECT_TRUE(touched);
  EXPECT_TRUE(slept);
}

// Bullet's swept sphere on one body, a late fast one.
TEST(DynamicsWorld, StepsBitForBitAsBulletsOwnWorld) {
  fly_both(false);
}

// The bodies turned by the tick callback; a damped body.
TEST(DynamicsWorld, StepsBitForBitWhenTheTickCallbackSetsThePoses) {
  fly_both(true);
}

}  // namespace
}  // namespace uptilt::detail
