#pragma once
// The physics of one scene (Bullet underneath): rigid bodies, colliders, triggers, ray casts
// and contact events. Made for every scene by the factory that install_physics registers;
// components find it with scene().module<PhysicsWorld>().
//
// One fixed step: bodies and colliders are brought up to date with their objects (teleports,
// changed sizes, objects switched on or off), each dynamic body's velocity is updated by the
// rule in rigidbody.h, contacts are solved and poses integrated (rotation exactly, however
// fast the spin), the objects take the new poses, then trigger-enter calls and then contact
// calls (begin on the first step a pair touches, stay on every later one) go to the
// components. Main thread only.

#include <memory>

#include "platform/engine/scene.h"

namespace uptilt {

class Collider;
class Engine;
class Rigidbody;

namespace detail {
struct WorldImpl;
}  // namespace detail

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};          // surface normal at the point, facing the ray's origin side
  float distance = 0;            // metres from the origin
  GameObject* object = nullptr;  // the object holding the collider
  Collider* collider = nullptr;
};

class PhysicsWorld final : public SceneModule {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const;

  // m/s², world axes; default (0, −9.81, 0).
  Vec3 gravity() const;
  void set_gravity(Vec3 g);

  // One physics step of dt seconds and its events (see above).
  void fixed_step(float dt) override;

  // The closest collider hit by the ray from `origin` along `direction` (any length, not
  // zero) within max_distance metres (infinity allowed). Never reports a trigger, nor a
  // collider of `ignore`. May be called at any time; sees every move made so far.
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
               const Rigidbody* ignore = nullptr) const;

  // Called by the components from on_enable / on_disable.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

// Gives every scene the engine builds from now on its PhysicsWorld.
void install_physics(Engine& engine);

}  // namespace uptilt
