#pragma once
// A whole game in a real window (640 × 360) over the scene files of one asset folder, as the
// window loop runs it, for tests that need SDL's own events and devices. Skipped without a
// display (./test starts Xvfb).

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/window_game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"

namespace uptilt::test {

class WindowGameTest : public testing::Test {
 protected:
  // Builds build index `scene` of `asset_dir` and opens the window; skips without a display.
  // A derived SetUp goes on only when !IsSkipped() && !HasFatalFailure().
  void open(const char* asset_dir, int scene);
  void TearDown() override;

  void frames(int n);
  // Tests share one display: another test's window taking the focus must not pause this game
  // (the host pause hook), so only the focus and visibility events pushed here get through.
  void push_window_event(Uint8 event);
  void push_key(SDL_Keycode code, Uint16 mod, bool down);
  // A key pressed and released, with a frame drawn after, as a player types it.
  void tap(SDL_Keycode code, Uint16 mod = KMOD_NONE);

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<WindowGame> game;

 private:
  ComponentRegistry registry_;
  std::unique_ptr<SceneLoader> loader_;
};

}  // namespace uptilt::test
