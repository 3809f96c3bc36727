// The controller setup in a real window with SDL's virtual joystick of six axes, fewer than the
// twenty the screens scan: assignment by moving the sticks, the stick pulled out and plugged
// back in the middle, then calibration, "OK" and a flight in the meadow; and the three screens
// worked with the keyboard alone. Skipped without a display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "component_fields.h"
#include "controller_setup/joystick_trim.h"
#include "controller_setup/kontrollscript.h"
#include "controller_setup/kontrollscript_buttons.h"
#include "flight/addforce.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "window_game_fixture.h"

namespace uptilt {
namespace {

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

class SetupWindow : public test::WindowGameTest {
 protected:
  void SetUp() override { open(UPTILT_ASSET_DIR, 1); }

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
  void load(int index) {
    std::string error;
    ASSERT_TRUE(engine.load_now(index, &error)) << error;
    frames(2);
  }
  float slider(const char* name) { return engine.scene()->find(name)->get<Slider>()->value(); }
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
  EXPECT_EQ(test::field_of<float>(*flight, "throttle"), 0) << "the transmitter's bottom";
  const float x0 = quad->position().x;
  flying->set(1, 0.6f);  // climb
  flying->set(0, -1);    // roll stick full right
  frames(75);
  EXPECT_NEAR(test::field_of<float>(*flight, "aileron"), -1, 1e-6) << "−1 rolls right";
  EXPECT_GT(quad->position().x, x0 + 0.5f) << "drifts to its right";
}

// Tab reaches the screen's buttons and Return presses them, while the sticks stay the screen's.
TEST_F(SetupWindow, TheAssignmentScreensPressWithTabAndReturn) {
  auto stick = std::make_unique<VirtualStick>(6);
  frames(2);
  tap(SDLK_TAB);  // "ok", the first button drawn
  tap(SDLK_RETURN);
  auto* screen = engine.scene()->find_component<kontrollscript_buttons>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->spaknummer, 0) << "the introduction is over";
  frames(20);
  move(*stick, 3, 0, 1);
  tap(SDLK_RETURN);
  EXPECT_EQ(prefs.read("lefthoriz", 0), 4) << "the focus stays on ok";
  move(*stick, 3, 1, 0);

  load(4);  // the quick assignment: one button
  frames(20);
  move(*stick, 1, 0, -1);
  tap(SDLK_DOWN);  // an arrow reaches it as well
  tap(SDLK_RETURN);
  EXPECT_EQ(engine.scene()->find_component<kontrollscript>()->spaknummer, 1);
  EXPECT_EQ(prefs.read("lefthoriz", 0), 2);
  EXPECT_EQ(prefs.read("lefthoriz_invertera", 0), 1);
}

TEST_F(SetupWindow, CalibrationSlidersMoveWithLeftAndRightAndOKLeavesWithReturn) {
  load(3);
  auto* trim = engine.scene()->find_component<joystick_trim>();
  ASSERT_TRUE(trim);
  const Slider& scale = *engine.scene()->find("lefthorizontalscale")->get<Slider>();
  const float before = scale.value();
  tap(SDLK_TAB);  // the first slider drawn
  tap(SDLK_RIGHT);
  frames(1);
  const float step = (scale.max - scale.min) / 20;
  EXPECT_FLOAT_EQ(scale.value(), std::min(scale.max, before + step));
  EXPECT_EQ(trim->lefthoriz_mul, static_cast<int32_t>(scale.value())) << "the screen follows";
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  frames(1);
  EXPECT_FLOAT_EQ(scale.value(),
                  std::max(scale.min, std::min(scale.max, before + step) - 2 * step));
  const int32_t stored = trim->lefthoriz_mul;
  EXPECT_FLOAT_EQ(slider("lefthorizontaltrim"), 0) << "no other slider moved";
  tap(SDLK_TAB, KMOD_LSHIFT);  // back round to "OK", the last button drawn
  tap(SDLK_RETURN);
  EXPECT_EQ(engine.scene()->build_index(), 0);
  EXPECT_EQ(prefs.read("lefthoriz_multiplicera", 0), stored);
}

}  // namespace
}  // namespace uptilt
