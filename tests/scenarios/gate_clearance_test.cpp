// Every race gate of every scenery can be flown: rays through its opening, along its forward
// direction from a few metres before to a few metres after it, meet no terrain, landmark or
// frame. The real scene files, loaded in-process as main() loads them.

#include <gtest/gtest.h>

#include <string>

#include "app/components.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"
#include "sceneries.h"

namespace uptilt::test {
namespace {

constexpr int kMaxGates = 38;
constexpr float kReach = 2;  // m before and after the opening's plane

ComponentRegistry all_components() {
  ComponentRegistry r;
  register_components(r);
  return r;
}

struct GateClearance : testing::TestWithParam<int> {
  GateClearance() {
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader.build(e, index, why); });
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry = all_components();
  SceneLoader loader{UPTILT_TEST_ASSET_DIR, registry};
};

TEST_P(GateClearance, EveryOpeningIsClearOfTerrainAndLandmarks) {
  std::string error;
  ASSERT_TRUE(engine.load_now(GetParam(), &error)) << error;
  Scene& scene = *engine.scene();
  const PhysicsWorld* world = scene.module<PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  int gates = 0;
  for (int k = 1; k <= kMaxGates; ++k) {
    GameObject* gate = scene.find_any("Gate " + std::to_string(k));
    if (!gate) continue;
    ++gates;
    const BoxCollider* trigger = gate->get<BoxCollider>();
    ASSERT_NE(trigger, nullptr) << gate->name();
    ASSERT_TRUE(trigger->is_trigger) << gate->name();
    const Vec3 centre = gate->transform_point(trigger->center);
    const Vec3 half = glm::abs(trigger->size * gate->lossy_scale()) * 0.5f;
    const Vec3 forward = gate->forward(), right = gate->right(), up = gate->up();
    // A grid over the opening, 0.3 m inside its sides, 0.5 m inside top and bottom.
    for (float u : {-1.0f, 0.0f, 1.0f})
      for (float v : {-1.0f, 0.0f, 1.0f}) {
        const Vec3 through = centre + right * (u * (half.x - 0.3f)) + up * (v * (half.y - 0.5f));
        const Vec3 from = through - forward * kReach;
        RaycastHit hit;
        const bool blocked = world->raycast(from, forward, 2 * kReach, hit);
        EXPECT_FALSE(blocked) << gate->name() << " at (" << u << ", " << v << ") meets "
                              << (hit.object ? hit.object->name() : "?") << " " << hit.distance
                              << " m from " << kReach << " m before the opening";
      }
  }
  EXPECT_GE(gates, 5) << "a closed course of at least five gates";
}

INSTANTIATE_TEST_SUITE_P(Sceneries, GateClearance, kSceneries, scenery_name);

}  // namespace
}  // namespace uptilt::test
