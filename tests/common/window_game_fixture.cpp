#include "window_game_fixture.h"

#include <cstdlib>
#include <string>

#include "app/components.h"
#include "platform/physics/physics_world.h"

namespace uptilt::test {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Sint32 kPushed = 0x7e57;  // marks the window events a test pushes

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

}  // namespace

void WindowGameTest::open(const char* asset_dir, int scene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
  register_components(registry_);
  loader_ = std::make_unique<SceneLoader>(asset_dir, registry_);
  install_physics(engine);
  register_class_operations(engine);
  engine.set_scene_builder(
      [this](Engine& e, int index, std::string& why) { return loader_->build(e, index, why); });
  std::string error;
  ASSERT_TRUE(engine.load_now(scene, &error)) << error;
  game = WindowGame::open(engine, WindowSettings{"Uptilt test", 640, 360, false}, error);
  ASSERT_TRUE(game) << error;
  SDL_SetEventFilter(only_pushed_window_events, nullptr);
}

void WindowGameTest::TearDown() {
  SDL_SetEventFilter(nullptr, nullptr);
  game.reset();
}

void WindowGameTest::frames(int n) {
  for (int i = 0; i < n; ++i) game->loop().run_frame(kFrame);
}

void WindowGameTest::push_window_event(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = game->window().id();
  e.window.event = event;
  e.window.data1 = kPushed;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void WindowGameTest::push_key(SDL_Keycode code, Uint16 mod, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = game->window().id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void WindowGameTest::tap(SDL_Keycode code, Uint16 mod) {
  push_key(code, mod, true);
  push_key(code, mod, false);
  frames(1);
}

}  // namespace uptilt::test
