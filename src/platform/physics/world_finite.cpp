// The guard against non-finite state: a NaN or an infinity in a force, a torque, a setting or a
// solved contact would otherwise spread through the body to the object and everything that
// reads it. A body that would take one keeps its last finite pose and stops.

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool finite(const btQuaternion& q) {
  return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

bool WorldImpl::accept_velocities(BodyState& bs, btVector3& v, btVector3& w) {
  if (finite(v) && finite(w)) return true;
  v.setZero();
  w.setZero();
  refuse(bs);
  return false;
}

bool WorldImpl::accept_pose(BodyState& bs, btQuaternion& q, btVector3& origin) {
  btRigidBody& body = *bs.body;
  if (finite(q) && finite(origin) && finite(body.getLinearVelocity()) &&
      finite(body.getAngularVelocity()))
    return true;
  q = bs.start_rotation;
  origin = bs.start_origin;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  refuse(bs);
  return false;
}

bool WorldImpl::accept_object_pose(BodyState& bs) {
  const GameObject& o = bs.rb->object();
  if (finite(o.position()) && finite(o.rotation())) return true;
  // The body stays where it was; the next write-back puts a dynamic body's object there too.
  bs.body->setLinearVelocity(btVector3(0, 0, 0));
  bs.body->setAngularVelocity(btVector3(0, 0, 0));
  refuse(bs);
  return false;
}

void WorldImpl::refuse(BodyState& bs) {
  // Once per body: a fault that persists would otherwise write a line every step.
  if (bs.refusal_logged) return;
  bs.refusal_logged = true;
  scene->engine().log().info("physics: refused a non-finite state of " + bs.ref.object->name());
}

}  // namespace uptilt::detail
