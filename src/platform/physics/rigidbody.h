#pragma once
// A rigid body: the colliders on its object and on its children form its shape. While it is
// active and enabled it is simulated by the scene's PhysicsWorld, and the object's world pose
// follows the body after every physics step; moving the object by code teleports the body.
//
// Velocity update of one fixed step dt, in this order (forces summed over the step):
//   v += (F / m + g) dt;  ω += I⁻¹ τ dt;  v ×= max(0, 1 − drag dt);
//   ω ×= max(0, 1 − angular_drag dt);  |ω| clamped to max_angular_velocity.

#include "platform/engine/object.h"
#include "platform/physics/state_ptr.h"

namespace uptilt {

namespace detail {
struct BodyState;
struct WorldImpl;
}  // namespace detail

class Rigidbody final : public Component {
  UPTILT_COMPONENT(Rigidbody)
 public:
  void inspect(Inspector& in) override;
  void on_enable() override;
  void on_disable() override;

  // Settings; each may be changed at any time and applies from the next step.
  float mass() const { return mass_; }     // kg
  void set_mass(float kg) { mass_ = kg; }  // clamped to at least 1e-6 kg
  float drag() const { return drag_; }     // 1/s
  void set_drag(float per_second) { drag_ = per_second; }
  float angular_drag() const { return angular_drag_; }  // 1/s
  void set_angular_drag(float per_second) { angular_drag_ = per_second; }
  float max_angular_velocity() const { return max_angular_velocity_; }  // rad/s
  void set_max_angular_velocity(float rad_per_s) { max_angular_velocity_ = rad_per_s; }
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on) { use_gravity_ = on; }
  // A kinematic body is moved only by code (its object's transform) and pushes dynamic ones.
  bool is_kinematic() const { return is_kinematic_; }
  void set_kinematic(bool on) { is_kinematic_ = on; }
  // Continuous collision detection: a sphere swept along each step's motion stops the body at
  // the first surface, so a thin or fast body cannot pass through one within a step.
  bool continuous() const { return continuous_; }
  void set_continuous(bool on) { continuous_ = on; }
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool on) { freeze_rotation_ = on; }

  // Velocity of the centre of mass, world axes, m/s.
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  // World axes, rad/s.
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);

  // Continuous forces (N) and torques (N·m) for the coming step; summed, then cleared after it.
  // Relative ones are in body axes, turned into world axes with the rotation at the call.
  void add_force(Vec3 world);
  void add_relative_force(Vec3 body);
  void add_torque(Vec3 world);
  void add_relative_torque(Vec3 body);

  // World position of the centre of mass (the object's position while not in a world).
  Vec3 world_center_of_mass() const;
  // Principal moments of inertia about the centre of mass in body axes, kg·m², from the
  // colliders at uniform density; products of inertia are not kept. Zero before the body has
  // joined a world.
  Vec3 inertia() const { return inertia_; }

  // True while the body is simulated.
  bool in_world() const { return static_cast<bool>(state_); }

 private:
  friend struct detail::WorldImpl;

  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  float max_angular_velocity_ = 7;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  bool continuous_ = false;
  bool freeze_rotation_ = false;

  // Velocities kept while out of a world; the world's body holds them while in.
  Vec3 velocity_{0};
  Vec3 angular_velocity_{0};
  // This step's sums, world axes.
  Vec3 force_{0};
  Vec3 torque_{0};
  Vec3 inertia_{0};
  detail::StatePtr<detail::BodyState> state_;
};

}  // namespace uptilt
