// The controller setup in a real window with SDL's virtual joystick of six axes, fewer than the
// twenty the screens scan: assignment by moving the sticks, the stick pulled out and plugged
// back in the middle, then calibration, "OK" and a flight in the meadow. Skipped without a
// display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "controller_setup/joystick_trim.h"
#include "controller_setup/kontrollscript_buttons.h"
#include "flight/addforce.h"
#include "platform/app/components.h"
#include "platform/app/window_game.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"
#include "platform/ui/controls.h"

namespace uptilt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class VirtualStick {
 public:
  explicit VirtualStick(int axes) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, 0, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    handle_ = SDL_JoystickOpen(index);
  }
  ~VirtualStick() { unplug(); }
  VirtualStick(const VirtualStick&) = delete;
  VirtualStick& operator=(const VirtualStick&) = delete;

  // Axis 0-based, value −1 … 1.
  void set(int axis, float v) {
    const auto raw = static_cast<Sint16>(v >= 0 ? v * 32767 : v * 32768);
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(handle_, axis, raw), 0);
  }
  void unplug() {
    if (!handle_) return;
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* handle_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// Tests share one display: another test's window taking the focus would pause this game (the
// host pause hook), so focus and visibility events never reach it.
int SDLCALL no_focus_events(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
      return 0;
    default:
      return 1;
  }
}

// One float field of a component, by the name it lists to the inspector.
float float_field(Component& c, const char* name) {
  struct Reader final : Inspector {
    const char* wanted;
    float value = std::nanf("");
    void field(const char* n, float& v) override {
      if (std::strcmp(n, wanted) == 0) value = v;
    }
    void field(const char*, int32_t&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, Vec2&) override {}
    void field(const char*, Vec3&) override {}
    void field(const char*, Vec4&) override {}
    void field(const char*, std::span<float>) override {}
    void field(const char*, std::span<int32_t>) override {}
    void field(const char*, std::span<std::string>) override {}
    void field(const char*, std::span<GameObject*>) override {}
    bool object_ref(const char*, GameObject*&) override { return false; }
    bool reading() const override { return true; }
  } reader;
  reader.wanted = name;
  c.inspect(reader);
  return reader.value;
}

class SetupWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
    register_components(registry_);
    loader_ = std::make_unique<SceneLoader>(UPTILT_ASSET_DIR, registry_);
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader_->build(e, index, why); });
    std::string error;
    ASSERT_TRUE(engine.load_now(1, &error)) << error;
    game = WindowGame::open(engine, WindowSettings{"Uptilt test", 640, 360, false}, error);
    ASSERT_TRUE(game) << error;
    SDL_SetEventFilter(no_focus_events, nullptr);
  }
  void TearDown() override {
    SDL_SetEventFilter(nullptr, nullptr);
    game.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) game->loop().run_frame(kFrame);
  }
  // Presses a button as the widgets do, between frames.
  void click(const std::string& name) {
    GameObject* o = engine.scene()->find(name);
    ASSERT_TRUE(o) << name;
    std::string error;
    ASSERT_TRUE(o->get<Button>()->click(error)) << name << ": " << error;
    engine.apply_pending_load();
  }
  // Moves a stick over a few frames so that the screen counts the motion.
  void move(VirtualStick& s, int axis, float from, float to) {
    for (int i = 1; i <= 5; ++i) {
      s.set(axis, from + (to - from) * static_cast<float>(i) / 5);
      frames(1);
    }
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<WindowGame> game;

 private:
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
};

TEST_F(SetupWindow, ASixAxisStickIsAssignedAcrossAPlugOutCalibratedAndFlown) {
  auto stick = std::make_unique<VirtualStick>(6);
  frames(2);
  ASSERT_TRUE(input.joystick_connected());
  click("Button_ok");  // introduction
  frames(20);
  move(*stick, 3, 0, 1);  // yaw on axis 4
  click("Button_ok");
  move(*stick, 3, 1, 0);
  EXPECT_EQ(prefs.read("lefthoriz", 0), 4);

  // Pulled out: every axis reads 0, presses store nothing.
  stick->unplug();
  frames(3);
  EXPECT_FALSE(input.joystick_connected());
  click("Button_ok");
  click("Button 6");
  EXPECT_FALSE(prefs.has("leftvert"));
  stick.reset();

  // Plugged back: read at rest again, then the other three sticks.
  auto again = std::make_unique<VirtualStick>(6);
  again->set(1, -1);  // a throttle at the bottom
  frames(21);
  move(*again, 1, -1, 1);  // throttle on axis 2
  click("Button_ok");
  move(*again, 1, 1, -1);
  move(*again, 0, 0, 0.9f);  // roll on axis 1
  click("Button_ok");
  move(*again, 0, 0.9f, 0);
  move(*again, 5, 0, -1);  // pitch on axis 6, reversed
  click("Button_ok");
  EXPECT_EQ(prefs.read("leftvert", 0), 2);
  EXPECT_EQ(prefs.read("leftvert_multiplicera", 0), 200);
  EXPECT_EQ(prefs.read("leftvert_trim", 0), 50);
  EXPECT_EQ(prefs.read("righthoriz", 0), 1);
  EXPECT_EQ(prefs.read("rightvert", 0), 6);
  EXPECT_EQ(prefs.read("rightvert_invertera", 0), 1);
  move(*again, 5, -1, 0);
  frames(60);
  ASSERT_EQ(engine.scene()->build_index(), 3);

  auto* trim = engine.scene()->find_component<joystick_trim>();
  ASSERT_TRUE(trim);
  again->set(5, -1);  // pitch forward
  frames(2);
  EXPECT_NEAR(trim->pitch, 1, 1e-3);
  EXPECT_NEAR(trim->throttle, 0, 1e-3) << "the bottom reads 0 with this rest";
  again->unplug();
  frames(2);
  EXPECT_NEAR(trim->pitch, 0, 1e-6);
  click("OK");
  EXPECT_EQ(engine.scene()->build_index(), 0);
  EXPECT_EQ(prefs.read("rightvert_invertera", 0), 1);

  // Fly the meadow. The throttle was assigned from the bottom, so it reads 0 … 1: zero thrust
  // sits at the stick's centre setting of the menu ("throttlezero" 0).
  prefs.write("keyboardinput", 0);
  prefs.write("throttlezero", 0);
  std::string error;
  ASSERT_TRUE(engine.load_now(8, &error)) << error;
  auto flying = std::make_unique<VirtualStick>(6);
  flying->set(1, -1);  // throttle at the bottom while arming
  frames(40);
  auto* quad = engine.scene()->find("qav250");
  auto* flight = quad->get<addforce>();
  ASSERT_TRUE(flight);
  move(*flying, 1, -1, 0.2f);
  move(*flying, 1, 0.2f, -1);
  frames(2);
  EXPECT_EQ(float_field(*flight, "throttle"), 0) << "the transmitter's bottom";
  const float x0 = quad->position().x;
  flying->set(1, 0.6f);  // climb
  flying->set(0, -1);    // roll stick full right
  frames(75);
  EXPECT_NEAR(float_field(*flight, "aileron"), -1, 1e-6) << "−1 rolls right";
  EXPECT_GT(quad->position().x, x0 + 0.5f) << "drifts to its right";
}

}  // namespace
}  // namespace uptilt
