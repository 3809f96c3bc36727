#include "platform/physics/dynamics_world.h"

#include <algorithm>

namespace uptilt::detail {

// Bullet's own passes visit every collision object; these give the bodies the same values in
// the same order. Static objects would get companion −1 and hit fraction 1 here, and island
// −1, companion −2 when stored: values no part of a step tells apart from the ones they keep.
void BodyIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  int index = 0;
  for (btRigidBody* body : bodies_) {
    if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
    body->setCompanionId(-1);
    body->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void BodyIslands::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (btRigidBody* body : bodies_) {
    if (!body->isStaticOrKinematicObject()) {
      body->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    } else {
      body->setIslandTag(-1);
      body->setCompanionId(-2);
    }
  }
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
  // Sleeping statics keep their bounds; updateAabbs visits the bodies only.
  setForceUpdateAllAabbs(false);
}

DynamicsWorld::~DynamicsWorld() {
  m_islandManager = nullptr;  // islands_ goes before the base class
}

int DynamicsWorld::stepSimulation(btScalar dt, int max_sub_steps, btScalar fixed_dt) {
  // Removals swap objects within Bullet's array; visit the bodies in its order again.
  std::sort(bodies_.begin(), bodies_.end(), [](const btRigidBody* a, const btRigidBody* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  return btDiscreteDynamicsWorld::stepSimulation(dt, max_sub_steps, fixed_dt);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  if (!btRigidBody::upcast(object)) object->setActivationState(ISLAND_SLEEPING);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  track(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  track(body);
}

void DynamicsWorld::track(btRigidBody* body) {
  if (body->getBroadphaseHandle()) bodies_.push_back(body);  // Bullet skips a shapeless body
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
  for (btRigidBody* body : bodies_)
    if (body->isActive()) updateSingleAabb(body);
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
  for (btRigidBody* body : bodies_)
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(dt);
}

bool DynamicsWorld::any_swept_sphere() const {
  for (const btRigidBody* body : bodies_)
    if (body->getCcdSquareMotionThreshold() != 0) return true;
  return false;
}

void DynamicsWorld::createPredictiveContacts(btScalar dt) {
  // Bullet predicts every body's pose here but uses it only for a body with a swept-sphere
  // threshold; without one, what is left of the pass is resetting the hit fractions.
  if (any_swept_sphere()) return btDiscreteDynamicsWorld::createPredictiveContacts(dt);
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // Bullet damps by a factor powf(1 − d, dt), which is exactly 1 without damping.
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(dt);
    body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::integrateTransforms(btScalar dt) {
  if (!callback_sets_poses_ || m_applySpeculativeContactRestitution || any_swept_sphere())
    return btDiscreteDynamicsWorld::integrateTransforms(dt);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    // The origin as Bullet's integration moves it; the callback turns the body and sets the
    // pose with everything derived from it.
    btTransform t = body->getWorldTransform();
    t.setOrigin(t.getOrigin() + body->getLinearVelocity() * dt);
    body->setWorldTransform(t);
  }
}

}  // namespace uptilt::detail
