#pragma once
// A scene built in code around an engine, for the audio tests: objects with sources and a
// listener, frames run as the window loop runs them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"

namespace uptilt::test {

class AudioScene : public testing::Test {
 protected:
  AudioScene() {
    engine.set_scene_builder([this](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "audio");
      if (build) build(*scene);
      return scene;
    });
  }

  // Builds the scene with `build` and starts it.
  void load() { ASSERT_TRUE(engine.load_now(0)); }
  Scene& scene() const { return *engine.scene(); }

  // An object at `position` with one source of `clip`.
  static AudioSource& add_source(Scene& s, const char* name, Vec3 position, const char* clip,
                                 bool loop) {
    GameObject& o = s.create(name);
    o.set_position(position);
    AudioSource& a = o.add<AudioSource>();
    a.clip = clip;
    a.loop = loop;
    return a;
  }

  std::function<void(Scene&)> build;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
};

}  // namespace uptilt::test
