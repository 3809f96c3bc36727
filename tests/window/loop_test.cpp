// The window loop in a real window on the small fixture scene: what the window's own events do
// to the game, and that the rest reaches the game's input. Skipped without a display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "window_game_fixture.h"

namespace uptilt {
namespace {

class WindowLoopTest : public test::WindowGameTest {
 protected:
  void SetUp() override {
    open(UPTILT_FIXTURE_ASSETS, 0);
    if (IsSkipped() || HasFatalFailure()) return;
    // The window's own first events (shown, exposed, focus) are over before a test pushes any.
    frames(10);
  }
  bool paused() const { return engine.time().time_scale() == 0; }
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
