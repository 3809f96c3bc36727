#include "platform/physics/rigidbody.h"

#include "platform/engine/inspector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace uptilt {

void Rigidbody::inspect(Inspector& in) {
  in.field("mass", mass_);
  in.field("drag", drag_);
  in.field("angular_drag", angular_drag_);
  in.field("max_angular_velocity", max_angular_velocity_);
  in.field("use_gravity", use_gravity_);
  in.field("is_kinematic", is_kinematic_);
  in.field("continuous", continuous_);
  in.field("freeze_rotation", freeze_rotation_);
}

void Rigidbody::on_enable() {
  if (auto* world = scene().module<PhysicsWorld>()) world->add(*this);
}

void Rigidbody::on_disable() {
  if (auto* world = scene().module<PhysicsWorld>()) world->remove(*this);
}

Vec3 Rigidbody::velocity() const {
  return state_ ? detail::to_vec(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(Vec3 v) {
  if (state_)
    state_->body->setLinearVelocity(detail::to_bt(v));
  else
    velocity_ = v;
}

Vec3 Rigidbody::angular_velocity() const {
  return state_ ? detail::to_vec(state_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
  if (state_)
    state_->body->setAngularVelocity(detail::to_bt(w));
  else
    angular_velocity_ = w;
}

void Rigidbody::add_force(Vec3 world) {
  force_ += world;
}
void Rigidbody::add_relative_force(Vec3 body) {
  force_ += object().rotation() * body;
}
void Rigidbody::add_torque(Vec3 world) {
  torque_ += world;
}
void Rigidbody::add_relative_torque(Vec3 body) {
  torque_ += object().rotation() * body;
}

Vec3 Rigidbody::world_center_of_mass() const {
  // The object's pose is the body's between steps and after a move by code alike.
  const Vec3 offset = state_ ? state_->com_offset : Vec3(0);
  return object().position() + object().rotation() * offset;
}

}  // namespace uptilt
