#pragma once
// Two sticks under an orthographic overlay camera at the origin, built in code, driven frame by
// frame with scripted touches. The default screen of 1024 × 512 pixels with an orthographic
// size of 4 gives 64 pixels per metre and exact float arithmetic: the view spans x −8 … 8 and
// y −4 … 4, the left stick sits at (−5, −1) with its zone x −8 … −2, y −4 … 2, the right one at
// (5, −1) with its zone x 2 … 8.

#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "prefs/keys.h"
#include "touch/touch_joystick.h"

namespace uptilt::test {

// How the sticks are set up before the scene begins.
struct StickSetup {
  std::optional<int32_t> mode = std::nullopt;  // "mode_touch"; absent key when empty
  bool snaps = true;
  bool hidden = false;
  int width = 1024;
  int height = 512;
};

class TouchScene {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr Vec3 kStickStart{0.25f, 0.5f, 0.125f};  // local pose of "Stick" in the file

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  joystick_left* left = nullptr;
  joystick_right* right = nullptr;

  explicit TouchScene(const StickSetup& setup = {}) {
    if (setup.mode) prefs.write(keys::mode_touch, *setup.mode);
    engine.display().width = setup.width;
    engine.display().height = setup.height;
    engine.set_scene_builder([this, setup](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "touch");
      GameObject& overlay = scene->create("TouchControlCamera");
      Camera& camera = overlay.add<Camera>();
      camera.orthographic = true;
      camera.orthographic_size = 4;
      left = &add_stick<joystick_left>(*scene, overlay, "left", TouchAnchor::left_bottom, setup);
      right =
          &add_stick<joystick_right>(*scene, overlay, "right", TouchAnchor::right_bottom, setup);
      return scene;
    });
    engine.load_now(0);
  }

  // Screen pixels of a point of the view, metres from the camera's centre.
  Vec2 pixels(Vec2 world) {
    const float half_width = 4.0f * engine.display().width / engine.display().height;
    return {(world.x / half_width + 1) * 0.5f * engine.display().width,
            (world.y / 4.0f + 1) * 0.5f * engine.display().height};
  }

  // One frame with these fingers.
  void frame(const std::vector<Touch>& touches = {}) {
    for (const Touch& t : touches) input.push_touch(t);
    input.begin_frame(kDt);
    engine.run_frame(kDt);
  }

  Touch finger(int32_t id, Vec2 world, TouchPhase phase) { return Touch{id, pixels(world), phase}; }

 private:
  template <class T>
  static T& add_stick(Scene& scene, GameObject& overlay, const char* name, TouchAnchor anchor,
                      const StickSetup& setup) {
    GameObject& object = scene.create(name, &overlay);
    scene.create("Base", &object);
    GameObject& stick = scene.create("Stick", &object);
    stick.set_local_position(kStickStart);
    T& c = object.add<T>();
    c.anchor = anchor;
    c.stick = &stick;
    c._snapsToFinger = setup.snaps;
    c._isHiddenIfNotTweaking = setup.hidden;
    return c;
  }
};

}  // namespace uptilt::test
