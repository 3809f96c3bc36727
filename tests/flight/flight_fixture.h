#pragma once
// A flight scene built in code and driven through a real Engine with its physics, as the console
// drives the game: input is held, then each frame begins the input and runs the engine. Frames
// are 0.02 s, so every frame runs exactly one fixed step.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component_fields.h"
#include "flight/addforce.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/touchcontrols/touch_control.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"

namespace uptilt::test {

// A touch stick whose axes the test holds.
class HeldStick final : public TouchControl {
  UPTILT_COMPONENT(HeldStick)
 public:
  void hold(Vec2 horizontal_vertical) { set_axes(horizontal_vertical); }
  void update() override {}
};

// What the scene holds besides the quad, the cameras and the HUD objects.
struct FlightScene {
  int build_index = 8;
  Vec3 quad_position{0, 0.05f, 0};
  Vec3 quad_euler{0};
  int quad_sounds = 4;  // audio sources on the quad
  bool terrain = true;
  Vec3 terrain_corner{-100, 0, -100};
  Vec3 terrain_size{200, 10, 200};
  // "Gate N" for each number, in this order; gate k stands at gate_position(k), facing +z.
  std::vector<int> gate_numbers;
  bool with_sun = true;
  std::function<void(Scene&)> extra;  // more objects, made after the standard ones

  static Vec3 gate_position(size_t k) { return {30.0f * static_cast<float>(k), 20, 0}; }
};

inline constexpr float kStep = 0.02f;

class FlightTest : public ::testing::Test {
 protected:
  FlightTest() {
    install_physics(engine);
    engine.set_scene_builder([this](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "flight");
      e.add_modules(*scene);
      build(*scene);
      return scene;
    });
    input.set_joystick_connected(true);
  }

  // Loads the scene of `spec` (objects created, every start run).
  void load() { ASSERT_TRUE(engine.load_now(spec.build_index)); }

  // Runs n frames of one fixed step each.
  void step(int n = 1) {
    for (int k = 0; k < n; ++k) {
      input.begin_frame(kStep);
      engine.run_frame(kStep);
    }
  }

  Scene& scene() const { return *engine.scene(); }
  GameObject& object(const char* name) const {
    GameObject* o = scene().find_any(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  addforce& quad() const { return *object("qav250").get<addforce>(); }
  Rigidbody& body() const { return *object("qav250").get<Rigidbody>(); }
  HeldStick& left_stick() const { return *object("Joystick_left").get<HeldStick>(); }
  HeldStick& right_stick() const { return *object("Joystick_right").get<HeldStick>(); }
  template <class T>
  T field(const char* name) const {
    return field_of<T>(quad(), name);
  }
  template <class T>
  void set_field(const char* name, T value) {
    set_field_of<T>(quad(), name, value);
  }
  std::string text(const char* name) const { return object(name).get<Text>()->text; }
  float alpha(const char* name) const { return object(name).get<CanvasGroup>()->alpha; }
  AudioSource& sound(const char* name, size_t index) const {
    return *audio_sources(object(name)).at(index);
  }
  float clock() const { return engine.time().time(); }
  void pref(const char* key, int32_t value) { prefs.write(key, value); }
  int32_t pref(const char* key) const { return prefs.read(key, -999); }

  // Touch sticks held as (horizontal, vertical); the default keeps the throttle at 0 in mode 2.
  void hold_sticks(Vec2 left, Vec2 right) {
    left_stick().hold(left);
    right_stick().hold(right);
  }

  FlightScene spec;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};

 private:
  void build(Scene& s);
};

inline void FlightTest::build(Scene& s) {
  GameObject& quad_object = s.create("qav250");
  quad_object.set_position(spec.quad_position);
  quad_object.set_euler(spec.quad_euler);
  quad_object.add<BoxCollider>().size = {0.25f, 0.06f, 0.25f};
  quad_object.add<Rigidbody>();
  for (int k = 0; k < spec.quad_sounds; ++k) {
    AudioSource& a = quad_object.add<AudioSource>();
    a.play_on_awake = k == 3;  // the airflow plays from scene start
    a.loop = k != 2;
  }
  for (const char* name : {"CameraFPV", "sbscam_left", "sbscam_right"}) {
    GameObject& cam = s.create(name, &quad_object);
    cam.set_local_position({0.01f, 0.05f, 0.1f});
    cam.set_local_euler({10, 20, 5});
    cam.add<Camera>().motion_blur = true;
  }
  GameObject& left = s.create("Joystick_left");
  GameObject& right = s.create("Joystick_right");
  addforce& flight = quad_object.add<addforce>();
  flight.MovementJoystick = &left.add<HeldStick>();
  flight.MovementJoystickright = &right.add<HeldStick>();
  left.get<HeldStick>()->hold({0, -1});

  s.create("TouchControlCamera").add<Camera>();
  GameObject& canvas = s.create("Canvas");
  canvas.add<Canvas>();
  canvas.add<CanvasGroup>();
  s.create("Timer", &canvas).add<Text>();
  s.create("laptimes", &canvas).add<Text>();
  for (int k = 1; k <= 5; ++k)
    s.create("Lampa " + std::to_string(k), &canvas).add<CanvasGroup>().alpha = 0.7f;
  GameObject& lamp_sound = s.create("Lampa_ljud");
  for (int k = 0; k < 5; ++k) lamp_sound.add<AudioSource>().play_on_awake = false;
  GameObject& race_button = s.create("Racebutton", &canvas);
  s.create("Text", &race_button).add<Text>().text = "Timed Race";
  if (spec.with_sun) s.create("Directional light").add<Light>().intensity = 0.9f;

  if (spec.terrain) {
    GameObject& t = s.create("Terrain");
    t.set_position(spec.terrain_corner);
    Terrain& terrain = t.add<Terrain>();
    terrain.size = spec.terrain_size;
    terrain.resolution = 17;
    t.add<TerrainCollider>();
  }
  for (size_t k = 0; k < spec.gate_numbers.size(); ++k) {
    GameObject& g = s.create("Gate " + std::to_string(spec.gate_numbers[k]));
    g.set_position(FlightScene::gate_position(k));
    BoxCollider& trigger = g.add<BoxCollider>();
    trigger.size = {4, 4, 0.2f};
    trigger.is_trigger = true;
    s.create("Light", &g).add<Light>();
  }
  if (spec.extra) spec.extra(s);
}

}  // namespace uptilt::test
