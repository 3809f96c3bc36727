// The window loop in a real window on the small fixture scene: what the window's own events do
// to the game, and that the rest reaches the game's input. Skipped without a display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/components.h"
#include "platform/app/window_game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"

namespace uptilt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Sint32 kPushed = 0x7e57;  // marks the window events a test pushes

// Tests share one display: another test's window taking the focus must not reach this one.
// Only the focus and visibility events that a test pushes get through.
int SDLCALL only_pushed_window_events(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
      return e->window.data1 == kPushed;
    default:
      return 1;
  }
}

class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
    register_components(registry_);
    loader_ = std::make_unique<SceneLoader>(UPTILT_FIXTURE_ASSETS, registry_);
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader_->build(e, index, why); });
    std::string error;
    ASSERT_TRUE(engine.load_now(0, &error)) << error;
    game = WindowGame::open(engine, WindowSettings{"Uptilt test", 640, 360, false}, error);
    ASSERT_TRUE(game) << error;
    SDL_SetEventFilter(only_pushed_window_events, nullptr);
    // The window's own first events (shown, exposed, focus) are over before a test pushes any.
    frames(10);
  }

  void TearDown() override {
    SDL_SetEventFilter(nullptr, nullptr);
    game.reset();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) game->loop().run_frame(kFrame);
  }
  void push_window_event(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = game->window().id();
    e.window.event = event;
    e.window.data1 = kPushed;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void push_key(SDL_Keycode code, Uint16 mod, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = game->window().id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  bool paused() const { return engine.time().time_scale() == 0; }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<WindowGame> game;

 private:
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
};

TEST_F(WindowLoopTest, FocusLostOrMinimisedPausesAndComingBackResumes) {
  prefs.write("soundvolume", 80);
  ASSERT_FALSE(paused());
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_TRUE(paused());
  EXPECT_EQ(engine.listener_volume(), 0);
  const int64_t steps = engine.fixed_step_count();
  frames(5);
  EXPECT_EQ(engine.fixed_step_count(), steps) << "a paused game takes no fixed step";

  push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  frames(1);
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(engine.listener_volume(), 0.8f);

  push_window_event(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_TRUE(paused());
  EXPECT_FALSE(game->loop().drew_last_frame()) << "nothing is drawn while minimised";
  // Losing the focus while minimised changes nothing; restoring with the focus back resumes.
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window_event(SDL_WINDOWEVENT_RESTORED);
  frames(1);
  EXPECT_TRUE(paused()) << "restored but still without focus";
  push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  frames(1);
  EXPECT_FALSE(paused());
  EXPECT_TRUE(game->loop().drew_last_frame());
}

TEST_F(WindowLoopTest, ConsoleDrivenWindowIgnoresTheFocus) {
  game->loop().set_host_pause(false);
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_FALSE(paused());
  push_window_event(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_FALSE(paused());
  EXPECT_FALSE(game->loop().drew_last_frame()) << "minimised still draws nothing";
}

TEST_F(WindowLoopTest, ClosingTheWindowQuits) {
  push_window_event(SDL_WINDOWEVENT_CLOSE);
  frames(1);
  EXPECT_TRUE(engine.quit_requested());
}

struct ShortcutCase {
  SDL_Keycode code;
  Uint16 mod;
  bool toggles;
  Key key;  // what the game sees when it does not toggle
};

class Shortcut : public WindowLoopTest, public ::testing::WithParamInterface<ShortcutCase> {};

INSTANTIATE_TEST_SUITE_P(
    Table, Shortcut,
    ::testing::Values(ShortcutCase{SDLK_F11, KMOD_NONE, true, Key::f11},
                      ShortcutCase{SDLK_RETURN, KMOD_LALT, true, Key::return_key},
                      ShortcutCase{SDLK_KP_ENTER, KMOD_RALT, true, Key::keypad_enter},
                      ShortcutCase{SDLK_RETURN, KMOD_NONE, false, Key::return_key},
                      ShortcutCase{SDLK_F12, KMOD_NONE, false, Key::f12}));

TEST_P(Shortcut, FullScreenKeysToggleAndStayOutOfTheGame) {
  const ShortcutCase& c = GetParam();
  push_key(c.code, c.mod, true);
  frames(1);
  EXPECT_EQ(engine.display().fullscreen, c.toggles);
  EXPECT_EQ(game->window().fullscreen(), c.toggles);
  EXPECT_EQ(input.key_down(c.key), !c.toggles);
  push_key(c.code, c.mod, false);
  if (c.toggles) push_key(c.code, c.mod, true);
  frames(1);
  EXPECT_FALSE(engine.display().fullscreen) << "a second press toggles back";
}

TEST_F(WindowLoopTest, DisplayFollowsTheDrawableSize) {
  EXPECT_EQ(engine.display().width, 640);
  EXPECT_EQ(engine.display().height, 360);
  // A resolution asked for by the game resizes the window; the drawable follows on X's time.
  engine.display().requested_width = 800;
  engine.display().requested_height = 450;
  for (int i = 0; i < 120 && engine.display().width != 800; ++i) {
    frames(1);
    SDL_Delay(5);
  }
  EXPECT_EQ(engine.display().width, 800);
  EXPECT_EQ(engine.display().height, 450);
  EXPECT_EQ(engine.display().requested_width, 0) << "the request is taken";
}

TEST_F(WindowLoopTest, DevicesReachTheGameThroughTheLoop) {
  push_key(SDLK_w, KMOD_NONE, true);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = game->window().id();
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = 20;
  click.button.y = 10;
  ASSERT_EQ(SDL_PushEvent(&click), 1);
  frames(1);
  EXPECT_TRUE(input.key_down(Key::w));
  EXPECT_TRUE(input.pointer_button_down());
  EXPECT_EQ(input.pointer_position(), Vec2(20, 350)) << "pixels from the bottom left";
}

}  // namespace
}  // namespace uptilt
