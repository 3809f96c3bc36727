// The flight HUD prefab drawn over a sky and a meadow: a race in progress, the screenshots
// written for a look, the panels and texts checked where they stand out; and a frame of it, or
// a widget's rectangle, allocating nothing.

#include <SDL.h>

#include <cmath>
#include <string>

#include "alloc_counter.h"
#include "app/components.h"
#include "platform/scenes/loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "window_fixture.h"

namespace uptilt::test {
namespace {

Rgba mix(Rgba a, Rgba b, float t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// From the bottom: grass darkening towards the viewer, a pale hazy horizon at 45 % of the
// height, the sky deepening to the zenith. Light text is hardest to read in the haze.
std::vector<Rgba> sky_and_grass() {
  std::vector<Rgba> bands;
  constexpr int kBands = 60;
  for (int i = 0; i < kBands; ++i) {
    const float h = (i + 0.5f) / kBands;
    if (h < 0.45f)
      bands.push_back(mix({52, 92, 34, 255}, {118, 150, 78, 255}, h / 0.45f));
    else
      bands.push_back(mix({214, 226, 236, 255}, {92, 146, 214, 255}, (h - 0.45f) / 0.55f));
  }
  return bands;
}

class FlightHud : public UiWindowTest {
 protected:
  void SetUp() override {
    UiWindowTest::SetUp();
    if (IsSkipped()) return;
    register_components(registry);
    SceneLoader loader(UPTILT_ASSET_DIR, registry);
    std::string error;
    owned_scene = loader.build_from_text(engine, 8, R"({"objects": [{"prefab": "hud_canvas"}]})",
                                         "hud test", error);
    ASSERT_TRUE(owned_scene) << error;
    scene = owned_scene.get();

    // A race under way: the clock running, the lamps lit, two laps done.
    set_text("Timer", "0:42.17");
    set_text("laptimes", "1   21.05\n2   20.88");
    for (int i = 1; i <= 5; ++i)
      if (GameObject* lamp = scene->find_any("Lampa " + std::to_string(i)))
        lamp->get<CanvasGroup>()->alpha = 1;
  }

  void set_text(const char* name, const char* text) {
    GameObject* o = scene->find_any(name);
    ASSERT_NE(o, nullptr) << name;
    o->get<Text>()->text = text;
  }

  ComponentRegistry registry;
};

TEST_F(FlightHud, ReadsOverSkyAndGrassAtEveryWindowSize) {
  const std::vector<Rgba> background = sky_and_grass();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 480}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    frame(w, h, background);
    EXPECT_TRUE(save_png(std::string(UPTILT_SCREENSHOT_DIR) + "/hud_" + size + ".png"));

    // The clock: white glyphs edged with a shadow darker than the sky behind.
    const UiBox timer = box_of(*scene->find("Timer"));
    const int light = count_light(timer);
    EXPECT_GT(light, 200);
    EXPECT_GT(count(timer, [](Rgba c) { return c.luminance() < 110; }), light / 10) << "a shadow";

    // Every lit lamp shines in its own tint at its centre.
    for (int i = 1; i <= 5; ++i) {
      GameObject& lamp = *scene->find("Lampa " + std::to_string(i));
      const UiBox box = box_of(lamp);
      const Rgba c = pixel(0.5f * (box.min + box.max));
      const Vec4 tint = lamp.get<Image>()->color;
      const int channels[] = {c.r, c.g, c.b};
      const int strongest = int(std::max_element(&tint.x, &tint.x + 3) - &tint.x);
      EXPECT_GT(channels[strongest], 220) << lamp.name();
      EXPECT_EQ(*std::max_element(channels, channels + 3), channels[strongest]) << lamp.name();
    }

    // Every button: its panel differs from the ground behind it, its label is light.
    for (GameObject* o : scene->objects()) {
      if (!o->get<Button>() || !o->active_in_hierarchy()) continue;
      const UiBox b = box_of(*o);
      const Vec2 c = 0.5f * (b.min + b.max);
      const Rgba ground =
          background[std::clamp(int(c.y * background.size() / h), 0, int(background.size()) - 1)];
      const Rgba panel = pixel(b.min.x + 4, c.y);
      EXPECT_GT(std::abs(panel.luminance() - ground.luminance()), 30) << o->name();
      if (GameObject* label = o->child("Text"); label && !label->get<Text>()->text.empty()) {
        EXPECT_GT(count_light(b), 40) << o->name();
      }
    }
  }
}

TEST_F(FlightHud, AFrameAllocatesNothingOnceWarm) {
  // Everything the renderer draws, hovered, focused and with a caret.
  GameObject& canvas = *scene->find("Canvas");
  GameObject& volume = make_rect("Volume", &canvas, {0.5f, 0}, {0, 120}, {300, 30});
  auto& slider = volume.add<Slider>();
  slider.max = 100;
  slider.set_value_without_notify(60);
  GameObject& seed = make_rect("random_seed_input_field", &canvas, {0.5f, 1}, {0, -170}, {260, 50});
  auto& field = seed.add<InputField>();
  auto& hint = make("Placeholder", &seed).add<Text>();
  hint.text = "seed";
  hint.font_size = 24;
  hint.alignment = TextAlign::middle_left;
  hint.color = Vec4{0.7f, 0.7f, 0.7f, 1};
  field.placeholder = &hint.object();
  field.set_text_without_notify("162972199");

  frame();
  click(0.5f * (box_of(seed).min + box_of(seed).max));
  mouse_move(0.5f * (box_of(volume).min + box_of(volume).max));
  for (int i = 0; i < 3; ++i) draw_only();
  ASSERT_TRUE(renderer->text_focused());

  AllocationCounter counter;
  for (int i = 0; i < 10; ++i) draw_only();
  EXPECT_EQ(counter.count(), 0);

  // Nor does the rectangle of a widget that the game asks for, as its keyboard focus does.
  GameObject& placeholder = hint.object();
  float width = 0;
  AllocationCounter asking;
  for (const GameObject* o : {&canvas, &volume, &seed, &placeholder}) width += box_of(*o).size().x;
  EXPECT_EQ(asking.count(), 0);
  EXPECT_GT(width, 1280);

  // For a look at the widgets: a slider under the pointer and a focused field with its caret.
  frame(1280, 720, sky_and_grass());
  EXPECT_TRUE(save_png(std::string(UPTILT_SCREENSHOT_DIR) + "/hud_widgets.png"));
}

}  // namespace
}  // namespace uptilt::test
