#pragma once
// A hidden SDL window with an OpenGL 3.3 core context, the UI drawn into an offscreen
// framebuffer of the display's size and read back, and SDL events pushed through the queue to
// the renderer. Skips when there is no display to open a window on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/imgui/ui_renderer.h"
#include "platform/ui/ui_rect.h"

struct SDL_Window;
union SDL_Event;

namespace uptilt::test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  int luminance() const { return (2126 * r + 7152 * g + 722 * b) / 10000; }
};

// The colour the framebuffer is cleared to before the UI draws (a dull mid grey-green).
inline constexpr Rgba kBackground{60, 90, 70, 255};

// Records the calls of the operations it is told to take, with their first argument.
class Recorder : public Component {
  UPTILT_COMPONENT(Recorder)
 public:
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

  std::vector<std::pair<std::string, std::string>> calls;  // operation, argument
  std::vector<std::string> of(std::string_view operation) const;
};

class UiWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  GameObject& make(const char* name, GameObject* parent = nullptr) {
    return scene->create(name, parent);
  }
  // A widget object with a rectangle: anchors and pivot at `anchor`, `offset` and `size` in
  // reference pixels.
  GameObject& make_rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size);

  // Sizes the window and the framebuffer, clears it to kBackground (or to `background` when
  // given, one colour per band from the bottom up), draws `scene` and reads the pixels back.
  void frame(int width = 1280, int height = 720, const std::vector<Rgba>& background = {});
  // Only the renderer's draw, at the last frame's size, into the window's own framebuffer.
  void draw_only() { renderer->draw(scene, display); }
  Rgba pixel(int x, int y) const;  // bottom-left origin, like UiBox
  Rgba pixel(Vec2 p) const { return pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // Pixels of `box` (clipped to the screen) that satisfy `test`.
  template <class Pred>
  int count(const UiBox& box, Pred&& test) const;
  int count_light(const UiBox& box) const {
    return count(box, [](Rgba c) { return c.luminance() > 180; });
  }
  // Pixels that differ from the background colour anywhere on the screen.
  int count_changed() const;
  UiBox box_of(const GameObject& object) const;
  bool save_png(const std::string& path) const;

  // Pushes a mouse event at screen point `p` (pixels, origin bottom left) through SDL's queue to
  // the renderer; returns whether the renderer took it.
  bool mouse(uint32_t type, Vec2 p);
  bool click(Vec2 p) {
    const bool down = mouse_down(p);
    const bool up = mouse_up(p);
    return down && up;
  }
  bool mouse_down(Vec2 p);
  bool mouse_up(Vec2 p);
  bool mouse_move(Vec2 p);
  bool finger(uint32_t type, int64_t id, Vec2 p);
  bool type(const char* utf8);
  bool key(int32_t sdl_keycode, bool down = true, uint16_t modifiers = 0);
  bool send(SDL_Event& event);

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<Scene> owned_scene = std::make_unique<Scene>(engine, 0, "ui");
  Scene* scene = owned_scene.get();
  Display display;
  std::unique_ptr<UiRenderer> renderer;
  std::vector<uint8_t> pixels;  // RGBA rows from the bottom

  static SDL_Window* window_;
  static void* context_;
  static uint32_t framebuffer_, colour_buffer_;
};

template <class Pred>
int UiWindowTest::count(const UiBox& box, Pred&& test) const {
  int n = 0;
  const int x0 = std::max(0, static_cast<int>(box.min.x)),
            y0 = std::max(0, static_cast<int>(box.min.y));
  const int x1 = std::min(display.width, static_cast<int>(box.max.x));
  const int y1 = std::min(display.height, static_cast<int>(box.max.y));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(pixel(x, y))) ++n;
  return n;
}

}  // namespace uptilt::test
