#include "common/bench_game.h"

#include <string>

#include "app/components.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scenes/loader.h"

namespace uptilt::bench {

const SceneLoader& scene_loader() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    register_components(r);
    return r;
  }();
  static const SceneLoader scenes(UPTILT_BENCH_ASSET_DIR, registry);
  return scenes;
}

void set_up_as_game(Engine& engine) {
  install_physics(engine);
  register_class_operations(engine);
  engine.set_scene_builder(
      [](Engine& e, int index, std::string& why) { return scene_loader().build(e, index, why); });
}

}  // namespace uptilt::bench
