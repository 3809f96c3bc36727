#pragma once
// The headless game of the fuzz targets, built once per process as main() builds it: the
// real components, the real scenes and prefabs, physics, an in-memory preference store.

#include <memory>
#include <string>

#include "app/components.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"

namespace uptilt::fuzz {

struct Game {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;
  std::unique_ptr<SceneLoader> loader;
  std::string scene_text;  // what build index 99 builds from

  Game() {
    engine.log().set_sink([](std::string_view) {});
    install_physics(engine);
    register_components(registry);
    register_class_operations(engine);
    loader = std::make_unique<SceneLoader>(UPTILT_ASSET_DIR, registry);
    engine.set_scene_builder([this](Engine& e, int index, std::string& why) {
      if (index == 99) return loader->build_from_text(e, index, scene_text, "fuzz.json", why);
      return loader->build(e, index, why);
    });
  }

  void run_frames(int count) {
    for (int k = 0; k < count; ++k) {
      input.begin_frame(1.0f / 60.0f);
      engine.run_frame(1.0f / 60.0f);
    }
  }
};

inline Game& game() {
  static Game* g = new Game();  // never destroyed: libFuzzer exits without unwinding
  return *g;
}

}  // namespace uptilt::fuzz
