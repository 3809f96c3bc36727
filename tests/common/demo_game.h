#pragma once
// The whole game in-process, headless, for demo pilot runs: a fresh engine per run, with the
// real scene files, flown by the demo pilot until it is done. Shared by the pilot's tests and
// its benchmark.

#include <memory>
#include <optional>
#include <string>

#include "app/components.h"
#include "pilot/headless_demo.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"

namespace uptilt::testing {

class DemoGame {
 public:
  explicit DemoGame(const std::string& asset_dir) : engine_(prefs_, input_) {
    install_physics(engine_);
    register_components(registry_);
    register_class_operations(engine_);
    loader_ = std::make_unique<SceneLoader>(asset_dir, registry_);
    engine_.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader_->build(e, index, why); });
    demo_ = std::make_unique<DemoPilot>(engine_);
  }

  // One race on the default settings; the frame time is the headless default.
  DemoResult fly(const DemoSettings& settings) {
    std::string error;
    if (!engine_.load_now(demo_->begin(settings), &error)) {
      DemoResult failed;
      failed.error = error;
      return failed;
    }
    return run_demo(engine_, input_, *demo_, 1.0f / 60.0f);
  }

  Engine& engine() { return engine_; }
  PrefStore& prefs() { return prefs_; }
  DemoPilot& demo() { return *demo_; }

 private:
  PrefStore prefs_;
  Input input_;
  Engine engine_;
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<DemoPilot> demo_;
};

}  // namespace uptilt::testing
