#pragma once
// A headless engine with a scene builder made of plain functions, for tests of the core.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"

namespace uptilt::test {

// Records every life-cycle call as "name:call".
class Recorder : public Component {
  UPTILT_COMPONENT(Recorder)
 public:
  std::vector<std::string>* calls = nullptr;
  int32_t value = 0;

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void start() override { note("start"); }
  void fixed_update() override { note("fixed"); }
  void update() override { note("update"); }
  void on_destroy() override { note("destroy"); }
  void inspect(Inspector& in) override { in.field("value", value); }

 private:
  void note(const char* what) {
    if (calls) calls->push_back(object().name() + ":" + what);
  }
};

struct EngineFixture {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::map<int, std::function<void(Scene&)>> scenes;

  EngineFixture() {
    engine.set_scene_builder([this](Engine& e, int index, std::string& error) {
      auto it = scenes.find(index);
      if (it == scenes.end()) {
        error = "no scene " + std::to_string(index);
        return std::unique_ptr<Scene>();
      }
      auto scene = std::make_unique<Scene>(e, index, "scene" + std::to_string(index));
      e.add_modules(*scene);
      it->second(*scene);
      return scene;
    });
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.run_frame(dt);
  }
};

}  // namespace uptilt::test
