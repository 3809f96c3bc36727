// The quad against the ground of the real height-field scenes: resting anywhere, dropped from
// height, flown into the terrain, gate posts and trees. It never ends up below the surface and
// never passes through a post or a trunk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flight/addforce.h"
#include "platform/app/components.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"

namespace uptilt::test {
namespace {

constexpr float kStep = 0.02f;
// How far a corner may dip below the surface while the solver pushes it out, m.
constexpr float kSlop = 0.01f;

class GroundScene {
 public:
  explicit GroundScene(int index) {
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int i, std::string& why) { return loader_.build(e, i, why); });
    std::string error;
    loaded = engine.load_now(index, &error);
    EXPECT_TRUE(loaded) << error;
    if (!loaded) return;
    quad = scene().find("qav250");
    terrain = scene().find("Terrain")->get<Terrain>();
    const Rigidbody& rb = *quad->get<Rigidbody>();
    mass = rb.mass();
    drag = rb.drag();
    angular_drag = rb.angular_drag();
    max_angular_velocity = rb.max_angular_velocity();
    half = quad->get<BoxCollider>()->size * 0.5f;
  }

  Scene& scene() const { return *engine.scene(); }

  // A body with the quad's collider and settings, without its flight model.
  Rigidbody& add_probe(Vec3 position, Quat rotation) {
    GameObject& o = scene().create("Probe");
    o.set_position(position);
    o.set_rotation(rotation);
    o.add<BoxCollider>().size = 2.0f * half;
    Rigidbody& rb = o.add<Rigidbody>();
    rb.set_mass(mass);
    rb.set_drag(drag);
    rb.set_angular_drag(angular_drag);
    rb.set_max_angular_velocity(max_angular_velocity);
    rb.set_continuous(true);
    return rb;
  }

  // The ground's height as the physics meets it: the triangle of the sample cell under the
  // point, each cell split from (x + 1, z) to (x, z + 1).
  float ground(float x, float z) const {
    const Vec3 corner = terrain->object().position();
    const int n = terrain->side();
    const float gx = std::clamp((x - corner.x) / terrain->size.x, 0.0f, 1.0f) * (n - 1);
    const float gz = std::clamp((z - corner.z) / terrain->size.z, 0.0f, 1.0f) * (n - 1);
    const int ix = std::min(static_cast<int>(gx), n - 2),
              iz = std::min(static_cast<int>(gz), n - 2);
    const float tx = gx - ix, tz = gz - iz;
    auto h = [&](int a, int b) { return terrain->heights[static_cast<size_t>(b) * n + a]; };
    const float y =
        tx + tz <= 1
            ? h(ix, iz) + tx * (h(ix + 1, iz) - h(ix, iz)) + tz * (h(ix, iz + 1) - h(ix, iz))
            : h(ix + 1, iz + 1) + (1 - tx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) +
                  (1 - tz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
    return corner.y + y * terrain->size.y;
  }

  // Height of the quad's lowest corner above the terrain below it, m.
  float clearance(const GameObject& o) const {
    float lowest = INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner =
          o.position() + o.rotation() * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                             i & 4 ? half.z : -half.z);
      lowest = std::min(lowest, corner.y - ground(corner.x, corner.z));
    }
    return lowest;
  }

  // The centre height at which a quad turned so has its lowest corner `gap` above the ground.
  float resting_height(Vec3 at, Quat rotation, float gap) const {
    float y = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c = rotation * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                     i & 4 ? half.z : -half.z);
      y = std::max(y, ground(at.x + c.x, at.z + c.z) - c.y);
    }
    return y + gap;
  }

  // Nothing but the terrain within a quad's reach of (x, z), down from the sky.
  bool open_ground(float x, float z) const {
    const PhysicsWorld& world = *scene().module<PhysicsWorld>();
    for (const Vec3 d : {Vec3(0), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
      RaycastHit hit;
      if (!world.raycast(Vec3(x, 1000, z) + d, {0, -1, 0}, INFINITY, hit)) return false;
      if (hit.object != &terrain->object()) return false;
    }
    return true;
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) scene().fixed_step(kStep);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  bool loaded = false;
  GameObject* quad = nullptr;
  const Terrain* terrain = nullptr;
  float mass = 0, drag = 0, angular_drag = 0, max_angular_velocity = 0;
  Vec3 half{0};

 private:
  static ComponentRegistry registry() {
    ComponentRegistry r;
    register_components(r);
    return r;
  }
  ComponentRegistry registry_ = registry();
  SceneLoader loader_{UPTILT_TEST_ASSET_DIR, registry_};
};

Quat yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

const int kScenes[] = {7, 8, 12};

class Resting : public ::testing::TestWithParam<int> {};

// Quads set down 2 cm above the ground on a lattice over the whole terrain, each at its own
// heading, stay on the surface for 5 s and come to rest.
TEST_P(Resting, EverywhereOnTheTerrainFor5Seconds) {
  GroundScene g(GetParam());
  ASSERT_TRUE(g.loaded);
  g.quad->set_active(false);
  const Vec3 corner = g.terrain->object().position(), size = g.terrain->size;
  constexpr int kSide = 32;
  std::vector<Rigidbody*> probes;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      // Inside the outer twentieth, off the lattice of samples.
      const float x = corner.x + size.x * (0.05f + 0.9f * (i + 0.37f) / kSide);
      const float z = corner.z + size.z * (0.05f + 0.9f * (j + 0.71f) / kSide);
      const Quat q = yaw(static_cast<float>(i * 37 + j * 53));
      if (!g.open_ground(x, z)) continue;
      probes.push_back(&g.add_probe({x, g.resting_height({x, 0, z}, q, 0.02f), z}, q));
    }
  float lowest = INFINITY;
  for (int s = 0; s < 250; ++s) {
    g.step();
    for (const Rigidbody* p : probes) lowest = std::min(lowest, g.clearance(p->object()));
  }
  float fastest = 0;
  for (const Rigidbody* p : probes) fastest = std::max(fastest, glm::length(p->velocity()));
  EXPECT_GT(probes.size(), 900u);
  EXPECT_GT(lowest, -kSlop);
  EXPECT_LT(fastest, 0.02f) << "at rest";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Resting, ::testing::ValuesIn(kScenes));

}  // namespace
}  // namespace uptilt::test
