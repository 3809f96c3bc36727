#pragma once
// Private to this folder: Bullet's discrete dynamics world with the passes it makes over every
// collision object each step (bounds, kinematic state, the two island passes) narrowed to the
// rigid bodies, so static content that does not move costs nothing per step.
//
// Contract, which WorldImpl keeps:
// - rigid bodies come and go through addRigidBody / removeRigidBody (or removeCollisionObject);
// - every other collision object is still: it sleeps from the moment it is added (this world
//   puts it to sleep, nothing wakes it) and whoever moves it calls updateSingleAabb.
// - no body asks for Bullet's additional damping.
// Under that contract a step gives bit for bit the poses btDiscreteDynamicsWorld gives: the
// bodies are visited in the order of the collision object array, as Bullet visits them.
//
// With set_tick_callback_sets_poses(true), the step moves an active dynamic body's origin by
// its velocity and leaves its rotation, and the internal tick callback (after the step) must
// set the pose of every such body with proceedToTransform. That is all Bullet's integration
// would have left of its own work then, so the poses stay as Bullet's step with that callback.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace uptilt::detail {

// The island passes over the bodies only; static objects keep island tag −1 for good.
class BodyIslands final : public btSimulationIslandManager {
 public:
  explicit BodyIslands(const std::vector<btRigidBody*>& bodies) : bodies_(bodies) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  const std::vector<btRigidBody*>& bodies_;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config);
  ~DynamicsWorld() override;
  DynamicsWorld(const DynamicsWorld&) = delete;
  DynamicsWorld& operator=(const DynamicsWorld&) = delete;

  int stepSimulation(btScalar dt, int max_sub_steps = 1,
                     btScalar fixed_dt = btScalar(1.) / btScalar(60.)) override;
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;
  void set_tick_callback_sets_poses(bool on) { callback_sets_poses_ = on; }

 protected:
  void saveKinematicState(btScalar dt) override;
  void createPredictiveContacts(btScalar dt) override;
  void predictUnconstraintMotion(btScalar dt) override;
  void integrateTransforms(btScalar dt) override;

 private:
  void track(btRigidBody* body);
  bool any_swept_sphere() const;

  bool callback_sets_poses_ = false;

  std::vector<btRigidBody*> bodies_;  // sorted by collision object array index before a step
  BodyIslands islands_{bodies_};
};

}  // namespace uptilt::detail
