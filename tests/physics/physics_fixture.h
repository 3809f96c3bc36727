#pragma once
// A headless engine with one scene and its PhysicsWorld, and builders for the usual props.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"

namespace uptilt::test {

// Keeps every contact and trigger call its object receives, with the step it came in.
class EventLog final : public Component {
  UPTILT_COMPONENT(EventLog)
 public:
  struct Contact {
    Collision collision;
    int64_t step;
    Quat rotation;  // the receiver's when the call came
  };
  std::vector<Contact> begins, stays;
  std::vector<GameObject*> triggers;

  void on_collision_enter(const Collision& c) override {
    begins.push_back({c, now(), object().rotation()});
  }
  void on_collision_stay(const Collision& c) override {
    stays.push_back({c, now(), object().rotation()});
  }
  void on_trigger_enter(GameObject& trigger) override { triggers.push_back(&trigger); }

 private:
  int64_t now() const { return scene().steps_in_scene(); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    install_physics(engine);
    engine.set_scene_builder([](Engine& e, int index, std::string&) {
      auto s = std::make_unique<Scene>(e, index, "physics");
      e.add_modules(*s);
      return s;
    });
    engine.load_now(0);
    scene = engine.scene();
    world = scene->module<PhysicsWorld>();
  }

  // A static slab 40 × 1 × 40 m whose top face is at y = top.
  GameObject& make_ground(float top = 0) {
    GameObject& g = scene->create("Ground");
    g.set_position({0, top - 0.5f, 0});
    g.add<BoxCollider>().size = {40, 1, 40};
    return g;
  }

  // A dynamic box body; gravity and drags as the defaults unless changed by the test.
  Rigidbody& make_box(Vec3 position, Vec3 size = Vec3(1), float mass = 1) {
    GameObject& o = scene->create("Box");
    o.set_position(position);
    o.add<BoxCollider>().size = size;
    Rigidbody& rb = o.add<Rigidbody>();
    rb.set_mass(mass);
    return rb;
  }

  // A body that only moves by what the test gives it: no gravity, no drags, no clamp.
  Rigidbody& make_free_box(Vec3 position, Vec3 size = Vec3(1), float mass = 1) {
    Rigidbody& rb = make_box(position, size, mass);
    rb.set_use_gravity(false);
    rb.set_angular_drag(0);
    rb.set_max_angular_velocity(1000);
    return rb;
  }

  GameObject& make_terrain(Vec3 corner, Vec3 size, int resolution, float amplitude, int seed = 7) {
    GameObject& t = scene->create("Terrain");
    t.set_position(corner);
    Terrain& terrain = t.add<Terrain>();
    terrain.size = size;
    terrain.resolution = resolution;
    terrain.relief_seed = seed;
    terrain.relief_amplitude = amplitude;
    terrain.relief_scale = 16;
    terrain.generate();
    t.add<TerrainCollider>();
    return t;
  }

  void step(int n = 1, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene->fixed_step(dt);
  }

  // Cast straight down from (x, from_y, z).
  bool ray_down(float x, float z, RaycastHit& hit, const Rigidbody* ignore = nullptr,
                float from_y = 50) {
    return world->raycast({x, from_y, z}, {0, -1, 0}, 1000, hit, ignore);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
};

// The rotation angle between two unit quaternions, radians.
inline float angle_between(Quat a, Quat b) {
  return 2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

}  // namespace uptilt::test
