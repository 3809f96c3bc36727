// What the renderer puts on the screen: tinted panels at their boxes, texts, opacity, widgets'
// looks, and the layout at several window sizes.

#include <cmath>
#include <string>

#include <epoxy/gl.h>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "window_fixture.h"

namespace uptilt::test {
namespace {

// The expected 8-bit channel of `tint` over the background at opacity `alpha`.
int over(float tint, int background, float alpha) {
  return static_cast<int>(std::lround(255 * tint * alpha + background * (1 - alpha)));
}

void expect_near(Rgba got, Rgba want, int tolerance, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

Vec2 centre(const UiBox& b) {
  return 0.5f * (b.min + b.max);
}

struct PanelCase {
  const char* picture;
  Vec4 color;
  float outer_alpha;  // the canvas's group
  float inner_alpha;  // a group on the panel itself
};

class PanelTint : public UiWindowTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTint, FillsItsBoxInItsTintTimesTheGroupsOpacity) {
  const PanelCase& c = GetParam();
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  canvas.add<CanvasGroup>().alpha = c.outer_alpha;
  GameObject& panel = make_rect("Panel", &canvas, {0.25f, 0.5f}, {0, 0}, {200, 120});
  panel.add<CanvasGroup>().alpha = c.inner_alpha;
  auto& image = panel.add<Image>();
  image.color = c.color;
  image.picture = c.picture;

  frame();
  const UiBox box = box_of(panel);
  EXPECT_FLOAT_EQ(box.size().x, 200);
  const float alpha = c.color.w * c.outer_alpha * c.inner_alpha;
  const Rgba want{over(c.color.x, kBackground.r, alpha), over(c.color.y, kBackground.g, alpha),
                  over(c.color.z, kBackground.b, alpha)};
  expect_near(pixel(centre(box)), want, 2, "centre");
  // Well inside the corners' rounding, the fill reaches the box's edges.
  expect_near(pixel(box.min.x + 4, centre(box).y), want, 3, "left edge");
  expect_near(pixel(centre(box).x, box.max.y - 4), want, 3, "top edge");
  expect_near(pixel(box.max.x + 30, centre(box).y), kBackground, 0, "beside");
}

INSTANTIATE_TEST_SUITE_P(Pictures, PanelTint,
                         ::testing::Values(PanelCase{"", {0.9f, 0.2f, 0.1f, 1}, 1, 1},
                                           PanelCase{"rounded", {0.11f, 0.66f, 0, 1}, 1, 1},
                                           PanelCase{"rounded", {0, 0, 0, 0.45f}, 1, 1},
                                           PanelCase{
                                               "unknown picture", {0.2f, 0.4f, 1, 1}, 0.5f, 1},
                                           PanelCase{"", {1, 1, 1, 1}, 0.5f, 0.5f}));

TEST_F(UiWindowTest, OpacityZeroDrawsNothingOfTheSubtree) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  auto& group = canvas.add<CanvasGroup>();
  GameObject& button = make_rect("Button", &canvas, {0.5f, 0.5f}, {0, 0}, {300, 90});
  button.add<Image>().picture = "rounded";
  button.add<Button>();
  GameObject& label = make("Text", &button);
  label.add<Text>().text = "Timed Race";
  label.get<Text>()->color = Vec4{1};
  GameObject& lamp = make_rect("Lampa 1", &canvas, {0.5f, 1}, {0, -60}, {44, 44});
  lamp.add<Image>().picture = "lamp";

  frame();
  ASSERT_GT(count_changed(), 1000) << "visible at opacity 1";
  group.alpha = 0;
  frame();
  EXPECT_EQ(count_changed(), 0);
}

TEST_F(UiWindowTest, CanvasesDrawInRisingSortOrder) {
  // Two full-screen canvases of different colours; the higher sort order ends on top whatever
  // the scene order.
  auto make_canvas = [&](const char* name, int order, Vec4 color) {
    GameObject& c = make(name);
    c.add<Canvas>().sort_order = order;
    make("Fill", &c).add<Image>().color = color;
  };
  make_canvas("Top", 5, {1, 0, 0, 1});
  make_canvas("Bottom", -1, {0, 0, 1, 1});
  frame(320, 180);
  expect_near(pixel(160, 90), {255, 0, 0}, 1, "the canvas of order 5");
}

TEST_F(UiWindowTest, InactiveObjectsAndDisabledImagesAreNotDrawn) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  make_rect("Hidden", &canvas, {0.3f, 0.5f}, {0, 0}, {100, 100}).add<Image>();
  canvas.child("Hidden")->set_active(false);
  auto& off = make_rect("Off", &canvas, {0.7f, 0.5f}, {0, 0}, {100, 100}).add<Image>();
  off.set_enabled(false);
  frame();
  EXPECT_EQ(count_changed(), 0);
}

struct AlignCase {
  TextAlign align;
  Vec2 where;  // expected centre of the light pixels, as fractions of the text's box
};

class TextAlignment : public UiWindowTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, LightGlyphsSitWhereTheAlignmentSaysAndStayInTheBox) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& label = make_rect("Label", &canvas, {0.5f, 0.5f}, {0, 0}, {600, 300});
  auto& text = label.add<Text>();
  text.text = "Lap 1";
  text.font_size = 40;
  text.color = Vec4{1};
  text.alignment = GetParam().align;

  frame();
  const UiBox box = box_of(label);
  const int inside = count_light(box);
  EXPECT_GT(inside, 300);
  EXPECT_EQ(count_light(UiBox{{0, 0}, {1280, 720}}), inside) << "light pixels outside the box";
  Vec2 sum{0};
  for (int y = int(box.min.y); y < int(box.max.y); ++y)
    for (int x = int(box.min.x); x < int(box.max.x); ++x)
      if (pixel(x, y).luminance() > 180) sum += Vec2{x, y};
  const Vec2 at = (sum / float(inside) - box.min) / box.size();
  EXPECT_NEAR(at.x, GetParam().where.x, 0.12f);
  EXPECT_NEAR(at.y, GetParam().where.y, 0.12f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         ::testing::Values(AlignCase{TextAlign::upper_left, {0.08f, 0.9f}},
                                           AlignCase{TextAlign::middle_center, {0.5f, 0.5f}},
                                           AlignCase{TextAlign::lower_right, {0.92f, 0.1f}}));

TEST_F(UiWindowTest, LineBreaksStackLinesAndCarriageReturnsDrawNothing) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& label = make_rect("laptimes", &canvas, {0.5f, 0.5f}, {0, 0}, {400, 300});
  auto& text = label.add<Text>();
  text.font_size = 30;
  text.color = Vec4{1};
  text.alignment = TextAlign::upper_left;

  // Rows holding light pixels, from the top of the box.
  auto rows = [&] {
    frame();
    const UiBox box = box_of(label);
    std::vector<bool> lit;
    for (int y = int(box.max.y) - 1; y >= int(box.min.y); --y)
      lit.push_back(count_light(UiBox{{box.min.x, float(y)}, {box.max.x, float(y + 1)}}) > 0);
    return lit;
  };
  text.text = "1: 21.05";
  const std::vector<bool> one = rows();
  text.text = "1: 21.05\r\n1: 21.05\n1: 21.05";
  const std::vector<bool> three = rows();
  int bands = 0;
  for (size_t i = 0; i < three.size(); ++i)
    if (three[i] && (i == 0 || !three[i - 1])) ++bands;
  EXPECT_EQ(bands, 3) << "three separate lines";
  EXPECT_EQ(std::vector<bool>(three.begin(), three.begin() + 30),
            std::vector<bool>(one.begin(), one.begin() + 30))
      << "the first line is drawn the same, no glyph for the \\r";
}

TEST_F(UiWindowTest, TextTooWideForItsBoxWrapsAtSpaces) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& label = make_rect("Label", &canvas, {0.5f, 0.5f}, {0, 0}, {260, 300});
  auto& text = label.add<Text>();
  text.text = "Self-Leveling is on";
  text.font_size = 40;
  text.color = Vec4{1};
  frame();
  const UiBox box = box_of(label);
  EXPECT_EQ(count_light(UiBox{{0, 0}, {1280, 720}}), count_light(box)) << "nothing spills out";
  EXPECT_GT(count_light(UiBox{box.min, {box.max.x, box.max.y - 60}}), 100) << "a second line";
}

TEST_F(UiWindowTest, LayoutAndTextFollowTheWindowSize) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  // Pinned to the top-right corner, 20 reference pixels in.
  GameObject& panel = make_rect("Panel", &canvas, {1, 1}, {-20, -20}, {200, 100});
  panel.add<Image>().color = Vec4{1, 0, 1, 1};
  GameObject& label = make_rect("Label", &canvas, {0, 0}, {20, 20}, {400, 100});
  auto& text = label.add<Text>();
  text.text = "HHHH";
  text.font_size = 40;
  text.color = Vec4{1};

  struct Size {
    int w, h;
    UiBox panel;  // expected, screen pixels
    float text_scale;
  };
  const Size sizes[] = {
      {1280, 720, {{1060, 600}, {1260, 700}}, 1},
      {640, 360, {{530, 300}, {630, 350}}, 0.5f},
      {1600, 720, {{1380, 600}, {1580, 700}}, 1},  // wider: the corner moves, the scale stays
      {1280, 1024, {{1060, 904}, {1260, 1004}}, 1},
  };
  auto magenta = [](Rgba c) { return c.r > 240 && c.g < 15 && c.b > 240; };
  int glyph_rows_at_1 = 0;
  for (const Size& s : sizes) {
    frame(s.w, s.h);
    const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
    const UiBox want = s.panel;
    EXPECT_EQ(count(want, magenta), int(want.size().x * want.size().y)) << where;
    EXPECT_EQ(count(UiBox{{0, 0}, {float(s.w), float(s.h)}}, magenta),
              int(want.size().x * want.size().y))
        << where << ": nothing beyond the box";

    int rows = 0;
    const UiBox text_box = box_of(label);
    for (int y = int(text_box.min.y); y < int(text_box.max.y); ++y)
      if (count_light(UiBox{{text_box.min.x, float(y)}, {text_box.max.x, float(y + 1)}}) > 0)
        ++rows;
    if (s.text_scale == 1 && glyph_rows_at_1 == 0) glyph_rows_at_1 = rows;
    EXPECT_NEAR(rows, glyph_rows_at_1 * s.text_scale, 3) << where << ": cap height scales";
  }
}

TEST_F(UiWindowTest, WhiteTextKeepsADarkEdgeOverEveryGround) {
  // Dark grass, light grass, hazy horizon, clear sky: bands from the bottom.
  const std::vector<Rgba> grounds = {
      {46, 82, 30, 255}, {122, 156, 80, 255}, {218, 228, 238, 255}, {96, 148, 214, 255}};
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  std::vector<GameObject*> labels;
  for (size_t i = 0; i < grounds.size(); ++i) {
    GameObject& o =
        make_rect("Label", &canvas, {0.5f, (i + 0.5f) / grounds.size()}, {0, 0}, {900, 120});
    auto& text = o.add<Text>();
    text.text = "1   21.05   Self-Leveling";
    text.font_size = 26;
    text.color = Vec4{1};
    text.alignment = TextAlign::middle_center;
    labels.push_back(&o);
  }
  frame(1280, 720, grounds);
  save_png(std::string(UPTILT_SCREENSHOT_DIR) + "/text_over_grounds.png");
  for (size_t i = 0; i < grounds.size(); ++i) {
    const UiBox box = box_of(*labels[i]);
    const int ground = grounds[i].luminance();
    const int light = count(box, [](Rgba c) { return c.luminance() > 235; });
    const int edge = count(box, [ground](Rgba c) { return c.luminance() < ground * 7 / 10; });
    EXPECT_GT(light, 300) << "ground " << i;
    EXPECT_GT(edge, light / 2) << "a shadow around the glyphs over ground " << i;
  }
}

TEST_F(UiWindowTest, LampGlowsBeyondItsDiscInItsTint) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& lamp = make_rect("Lampa 1", &canvas, {0.5f, 0.5f}, {0, 0}, {60, 60});
  auto& image = lamp.add<Image>();
  image.picture = "lamp";
  image.color = Vec4{1, 0.15f, 0.1f, 1};
  frame();
  const UiBox box = box_of(lamp);
  const Rgba rim = pixel(box.min.x + 6, centre(box).y);
  EXPECT_GT(rim.r, 200);
  EXPECT_LT(rim.g, 110);
  const Rgba glow = pixel(box.max.x + 6, centre(box).y);
  EXPECT_GT(glow.r, kBackground.r + 20) << "a red glow outside the disc";
  EXPECT_EQ(pixel(box.max.x + 40, centre(box).y).r, kBackground.r) << "that fades out";
  const Rgba corner = pixel(box.min.x + 1, box.min.y + 1);
  EXPECT_LT(corner.r, rim.r) << "round, not square";
}

// A picture drawn by the program shows its own pixels, upright, times the tint; a texture source
// hands the renderer a GL texture for it.
TEST_F(UiWindowTest, ProgramDrawnPictureShowsItsPixelsUpright) {
  unsigned texture = 0;
  renderer->set_texture_source([&texture](const Image2D& image) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.data());
    return texture;
  });
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& picture = make_rect("Graph", &canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
  // Bottom half red, top half blue.
  auto drawing = std::make_shared<Image2D>(2, 2, Vec4{1, 0, 0, 1});
  drawing->set_pixel(0, 1, Vec4{0, 0, 1, 1});
  drawing->set_pixel(1, 1, Vec4{0, 0, 1, 1});
  auto& image = picture.add<Image>();
  show_picture(image, "graph", drawing);
  image.color = Vec4{1, 1, 1, 0.5f};

  frame();
  const UiBox box = box_of(picture);
  expect_near(pixel(centre(box).x, box.min.y + 30),
              Rgba{over(1, kBackground.r, 0.5f), over(0, kBackground.g, 0.5f),
                   over(0, kBackground.b, 0.5f)},
              3, "bottom");
  expect_near(pixel(centre(box).x, box.max.y - 30),
              Rgba{over(0, kBackground.r, 0.5f), over(0, kBackground.g, 0.5f),
                   over(1, kBackground.b, 0.5f)},
              3, "top");
  renderer->set_texture_source(nullptr);
  glDeleteTextures(1, &texture);
}

TEST_F(UiWindowTest, SliderKnobAndFillFollowTheValue) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& o = make_rect("Volume", &canvas, {0.5f, 0.5f}, {0, 0}, {400, 40});
  auto& slider = o.add<Slider>();
  slider.max = 100;
  for (float value : {25.0f, 75.0f}) {
    slider.set_value_without_notify(value);
    frame();
    const UiBox box = box_of(o);
    const float r = 20;  // half the height
    const float knob_x = box.min.x + r + (box.size().x - 2 * r) * value / 100;
    const Rgba knob = pixel(knob_x, centre(box).y);
    EXPECT_GT(knob.luminance(), 240) << "white knob at " << value;
    const Rgba filled = pixel(box.min.x + r + 4, centre(box).y);
    const Rgba empty = pixel(box.max.x - r - 4, centre(box).y);
    EXPECT_GT(filled.b, 200) << "accent fill before the knob";
    EXPECT_LT(empty.b, kBackground.b) << "dark track after it";
  }
}

TEST_F(UiWindowTest, InputFieldShowsItsTextOrElseThePlaceholder) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& o = make_rect("random_seed_input_field", &canvas, {0.5f, 0.5f}, {0, 0}, {300, 60});
  o.add<Image>().color = Vec4{0, 0, 0, 0.5f};
  auto& field = o.add<InputField>();
  GameObject& hint = make("Placeholder", &o);
  auto& hint_text = hint.add<Text>();
  hint_text.text = "Seed";
  hint_text.font_size = 28;
  hint_text.color = Vec4{0.9f, 0.6f, 0.2f, 1};
  hint_text.alignment = TextAlign::middle_left;
  field.placeholder = &hint;

  // An orange hint, white text.
  auto orange = [](Rgba c) { return c.r > 200 && c.g > 120 && c.g < 180 && c.b < 90; };
  auto white = [](Rgba c) { return c.luminance() > 240; };
  field.set_text_without_notify("");
  frame();
  const UiBox box = box_of(o);
  EXPECT_GT(count(box, orange), 50);
  EXPECT_EQ(count(box, white), 0);
  field.set_text_without_notify("162972199");
  frame();
  EXPECT_EQ(count(box, orange), 0) << "the hint hides";
  EXPECT_GT(count(box, white), 100);
}

TEST_F(UiWindowTest, ButtonLightensUnderThePointerAndDarkensWhilePressed) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& o = make_rect("Pausbutton", &canvas, {0.5f, 0.5f}, {0, 0}, {200, 80});
  auto& image = o.add<Image>();
  image.picture = "rounded";
  image.color = Vec4{0.2f, 0.3f, 0.4f, 1};
  o.add<Button>().interactable = true;
  frame();
  const Vec2 c = centre(box_of(o));
  const int normal = pixel(c).luminance();
  mouse_move(c);
  frame();
  const int hovered = pixel(c).luminance();
  mouse_down(c);
  frame();
  const int pressed = pixel(c).luminance();
  EXPECT_GT(hovered, normal + 10);
  EXPECT_LT(pressed, normal - 10);
}

}  // namespace
}  // namespace uptilt::test
