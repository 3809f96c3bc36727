// The keyboard on the widgets: Tab and the arrows move a focus over buttons and sliders, Return
// presses, and the flight screen's arrows stay with the game until the keyboard takes a widget.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "window_fixture.h"

namespace uptilt::test {
namespace {

class Navigation : public UiWindowTest {
 protected:
  void SetUp() override {
    UiWindowTest::SetUp();
    if (IsSkipped()) return;
    canvas_object = &make("Canvas");
    canvas = &canvas_object->add<Canvas>();
    canvas->keyboard_navigation = true;
    game = &make("Menu");
    recorder = &game->add<Recorder>();
    // A grid: a b on top, c below a, and d drawn last below b.
    button("a", {-150, 100});
    button("b", {150, 100});
    button("c", {-150, -100});
    button("d", {150, -100});
  }

  Button& button(const char* id, Vec2 offset) {
    GameObject& o = make_rect(id, canvas_object, {0.5f, 0.5f}, offset, {220, 70});
    o.add<Image>().color = Vec4{0.2f, 0.3f, 0.4f, 1};
    auto& b = o.add<Button>();
    b.id = std::string(id);  // assigning the pointer trips a false -Wrestrict in GCC 12 at -O3
    b.target = game;
    return b;
  }
  // Presses `keycode` and then Return, a frame drawn between, and gives the clicked ids.
  std::vector<std::string> clicks() { return recorder->of("ClickButton"); }
  bool press(int32_t keycode) {
    const bool taken = key(keycode);
    frame();
    return taken;
  }

  GameObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
  GameObject* game = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(Navigation, TabMovesInDrawingOrderAndReturnPresses) {
  frame();
  EXPECT_FALSE(key(SDLK_RETURN)) << "nothing focused: Return is the game's";
  EXPECT_TRUE(press(SDLK_TAB));
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_TRUE(press(SDLK_TAB));
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_EQ(clicks(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Navigation, ArrowsGoToTheNearestWidgetInTheirDirection) {
  frame();
  EXPECT_TRUE(press(SDLK_UP)) << "the first arrow reaches the first widget";
  EXPECT_TRUE(press(SDLK_RIGHT));
  EXPECT_TRUE(press(SDLK_DOWN));
  EXPECT_TRUE(press(SDLK_RIGHT)) << "nothing further right: the focus stays";
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_TRUE(press(SDLK_LEFT));
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_EQ(clicks(), (std::vector<std::string>{"d", "c"}));
  EXPECT_FALSE(press(SDLK_ESCAPE)) << "Escape drops the focus and stays the game's";
  EXPECT_FALSE(press(SDLK_RETURN));
}

TEST_F(Navigation, ACanvasWithoutKeyboardNavigationLeavesEveryKeyToTheGame) {
  // The flight screen flies with the arrows; the settings screen keeps a focus of its own.
  canvas->keyboard_navigation = false;
  frame();
  for (int32_t k : {SDLK_TAB, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN})
    EXPECT_FALSE(press(k)) << k;
  SDL_Event hat{};
  hat.type = SDL_JOYHATMOTION;
  hat.jhat.value = SDL_HAT_UP;
  EXPECT_FALSE(send(hat));
  frame();
  EXPECT_TRUE(clicks().empty());
}

TEST_F(Navigation, DimmedButtonsAreSkippedAndAPointerPressDropsTheFocus) {
  scene->find("a")->get<Button>()->interactable = false;
  frame();
  EXPECT_TRUE(press(SDLK_TAB));
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_EQ(clicks(), std::vector<std::string>{"b"});
  mouse_down({5, 5});
  mouse_up({5, 5});
  frame();
  EXPECT_FALSE(press(SDLK_RETURN));
  EXPECT_EQ(clicks(), std::vector<std::string>{"b"});
}

TEST_F(Navigation, AControllersHatMovesAndItsButtonsPress) {
  frame();
  auto hat = [&](Uint8 value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = value;
    const bool taken = send(e);
    frame();
    return taken;
  };
  auto button_press = [&] {
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = 0;
    e.jbutton.state = SDL_PRESSED;
    const bool taken = send(e);
    frame();
    return taken;
  };
  EXPECT_FALSE(button_press()) << "nothing focused: the game's";
  EXPECT_TRUE(hat(SDL_HAT_DOWN)) << "starts at the first widget";
  EXPECT_FALSE(hat(SDL_HAT_CENTERED)) << "letting go moves nothing";
  EXPECT_TRUE(hat(SDL_HAT_DOWN));
  EXPECT_TRUE(hat(SDL_HAT_RIGHT));
  EXPECT_TRUE(button_press());
  EXPECT_EQ(clicks(), std::vector<std::string>{"d"});
}

TEST_F(Navigation, LeftAndRightMoveAFocusedSliderByATwentieth) {
  GameObject& o = make_rect("Volume", canvas_object, {0.5f, 0.5f}, {0, -250}, {440, 40});
  auto& slider = o.add<Slider>();
  slider.max = 100;
  slider.target = game;
  slider.handler = "setvolume";
  slider.set_value_without_notify(50);
  frame();
  for (int i = 0; i < 5; ++i) press(SDLK_TAB);
  EXPECT_TRUE(press(SDLK_RIGHT));
  EXPECT_FLOAT_EQ(slider.value(), 55);
  EXPECT_TRUE(press(SDLK_LEFT));
  EXPECT_TRUE(press(SDLK_LEFT));
  EXPECT_FLOAT_EQ(slider.value(), 45);
  EXPECT_EQ(recorder->of("setvolume"), (std::vector<std::string>{"55", "50", "45"}));
}

TEST_F(Navigation, TheFocusedButtonGetsAnOutlineAndKeepsItsTint) {
  frame();
  const UiBox box = box_of(*scene->find("a"));
  const Vec2 middle = 0.5f * (box.min + box.max);
  const Rgba inside = pixel(middle);
  const std::vector<uint8_t> before = pixels;
  press(SDLK_TAB);
  const Rgba focused_inside = pixel(middle);
  EXPECT_EQ(focused_inside.r, inside.r);
  EXPECT_EQ(focused_inside.g, inside.g);
  EXPECT_EQ(focused_inside.b, inside.b);
  int changed = 0;
  for (size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != before[i];
  EXPECT_GT(changed, 600) << "an outline round it";
  const Rgba edge = pixel(static_cast<int>(box.min.x) - 3, static_cast<int>(middle.y));
  EXPECT_GT(edge.luminance(), 150) << "bright: " << edge.r << " " << edge.g << " " << edge.b;
}

}  // namespace
}  // namespace uptilt::test
