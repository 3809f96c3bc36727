// The layout of widget rectangles: one widget under a canvas, a nested tree on screens of
// several sizes and shapes, and the drawing walk's top-down placements agreeing with the
// rectangles that hit tests and the game ask for.

#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "ui_fixture.h"

namespace uptilt {
namespace {

// One widget directly under a canvas, on one screen.
struct LayoutCase {
  const char* what;
  Vec2 screen;
  Vec2 anchor_min, anchor_max, pivot, offset, size;
  Vec2 expected_min, expected_max;
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

void expect_box(const UiBox& box, Vec2 min, Vec2 max) {
  EXPECT_FLOAT_EQ(box.min.x, min.x);
  EXPECT_FLOAT_EQ(box.min.y, min.y);
  EXPECT_FLOAT_EQ(box.max.x, max.x);
  EXPECT_FLOAT_EQ(box.max.y, max.y);
}

UiRect& add_rect(GameObject& o, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 offset,
                 Vec2 size) {
  auto& r = o.add<UiRect>();
  r.anchor_min = anchor_min;
  r.anchor_max = anchor_max;
  r.pivot = pivot;
  r.offset = offset;
  r.size = size;
  return r;
}

TEST_P(LayoutTest, PlacesTheRectangleOnTheScreen) {
  const LayoutCase& c = GetParam();
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& widget = make("Widget", &canvas);
  add_rect(widget, c.anchor_min, c.anchor_max, c.pivot, c.offset, c.size);
  SCOPED_TRACE(c.what);
  expect_box(ui_screen_box(widget, c.screen), c.expected_min, c.expected_max);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(LayoutCase{"centred, reference screen",
                                                      {1280, 720},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {540, 310},
                                                      {740, 410}},
                                           LayoutCase{"bottom-left corner, pivot at its own corner",
                                                      {1280, 720},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 20},
                                                      {100, 50},
                                                      {10, 20},
                                                      {110, 70}},
                                           LayoutCase{
                                               "top-right corner on a wider screen keeps scale 1",
                                               {1920, 720},
                                               {1, 1},
                                               {1, 1},
                                               {1, 1},
                                               {-10, -10},
                                               {100, 50},
                                               {1810, 660},
                                               {1910, 710}},
                                           LayoutCase{"centred on a half-size screen scales by 0.5",
                                                      {640, 360},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {100, 0},
                                                      {200, 100},
                                                      {320, 155},
                                                      {420, 205}},
                                           LayoutCase{"taller screen: scale from the width",
                                                      {720, 1280},
                                                      {0.5f, 0},
                                                      {0.5f, 0},
                                                      {0.5f, 0},
                                                      {0, 40},
                                                      {200, 100},
                                                      {303.75f, 22.5f},
                                                      {416.25f, 78.75f}},
                                           LayoutCase{"stretched with a 10-pixel inset",
                                                      {2560, 1440},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-20, -20},
                                                      {20, 20},
                                                      {2540, 1420}}));

TEST_F(UiTest, NestedRectanglesFollowTheirParentTransformAndScale) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& panel = make("Panel", &canvas);
  add_rect(panel, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  GameObject& child = make("Child", &panel);
  add_rect(child, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  const Vec2 screen{1280, 720};

  expect_box(ui_screen_box(canvas, screen), {0, 0}, screen);
  expect_box(ui_screen_box(child, screen), {450, 250}, {500, 300});

  // Moving the panel's transform moves the whole subtree; its scale scales about its pivot.
  panel.set_local_position({10, -20, 0});
  panel.set_local_scale({2, 2, 1});
  expect_box(ui_screen_box(panel, screen), {110, 80}, {910, 480});
  expect_box(ui_screen_box(child, screen), {810, 380}, {910, 480});
}

// A panel inset from the screen's edges, a bar stretched along its top, a button at the bar's
// right end with its pivot there; beside them a canvas of another reference resolution.
struct NestedCase {
  const char* what;
  Vec2 screen;
  UiBox panel, bar, button, inner;
};

void PrintTo(const NestedCase& c, std::ostream* os) {
  *os << c.what;
}

class NestedLayoutTest : public UiTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedLayoutTest, FollowsEveryParentOnTheScreen) {
  const NestedCase& c = GetParam();
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& panel = make("Panel", &canvas);
  add_rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  GameObject& bar = make("Bar", &panel);
  add_rect(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60});
  GameObject& button = make("Button", &bar);
  add_rect(button, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 40});
  GameObject& inner_canvas = make("Inner canvas", &panel);
  inner_canvas.add<Canvas>().reference_resolution = Vec2{640, 360};
  GameObject& inner = make("Inner", &inner_canvas);
  add_rect(inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});

  SCOPED_TRACE(c.what);
  expect_box(ui_screen_box(panel, c.screen), c.panel.min, c.panel.max);
  expect_box(ui_screen_box(bar, c.screen), c.bar.min, c.bar.max);
  expect_box(ui_screen_box(button, c.screen), c.button.min, c.button.max);
  expect_box(ui_screen_box(inner_canvas, c.screen), {0, 0}, c.screen);
  expect_box(ui_screen_box(inner, c.screen), c.inner.min, c.inner.max);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, NestedLayoutTest,
    ::testing::Values(NestedCase{"reference screen",
                                 {1280, 720},
                                 {{20, 20}, {1260, 700}},
                                 {{20, 630}, {1260, 690}},
                                 {{1150, 640}, {1250, 680}},
                                 {{540, 260}, {740, 460}}},
                      NestedCase{"same shape, scale 1.5",
                                 {1920, 1080},
                                 {{30, 30}, {1890, 1050}},
                                 {{30, 945}, {1890, 1035}},
                                 {{1725, 960}, {1875, 1020}},
                                 {{810, 390}, {1110, 690}}},
                      NestedCase{"wider: scale 1 from the height, the stretched parts grow",
                                 {1920, 720},
                                 {{20, 20}, {1900, 700}},
                                 {{20, 630}, {1900, 690}},
                                 {{1790, 640}, {1890, 680}},
                                 {{860, 260}, {1060, 460}}},
                      NestedCase{"taller: scale 0.5625 from the width",
                                 {720, 1280},
                                 {{11.25f, 11.25f}, {708.75f, 1268.75f}},
                                 {{11.25f, 1229.375f}, {708.75f, 1263.125f}},
                                 {{646.875f, 1235}, {703.125f, 1257.5f}},
                                 {{303.75f, 583.75f}, {416.25f, 696.25f}}}));

struct Node {
  Vec2 anchor_min, anchor_max, pivot, offset, size;
  Vec3 position{0};
  Vec3 scale{1};
};

class TopDownLayout : public UiTest {
 protected:
  GameObject& add(GameObject* parent, const Node& n) {
    GameObject& o = make("node", parent);
    add_rect(o, n.anchor_min, n.anchor_max, n.pivot, n.offset, n.size);
    o.set_local_position(n.position);
    o.set_local_scale(n.scale);
    return o;
  }

  // Walks from the canvas down as the drawing does and compares every object's box with
  // ui_screen_box: what is drawn is exactly where the pointer hits it.
  void expect_same(const GameObject& object, const UiPlacement& placement, Vec2 screen) {
    const UiBox want = ui_screen_box(object, screen);
    const UiBox got = placement.screen_box();
    if (object.get<Canvas>()) {
      expect_box(got, want.min, want.max);
    } else {
      EXPECT_EQ(got.min, want.min);
      EXPECT_EQ(got.max, want.max);
    }
    for (const GameObject* child : object.children())
      expect_same(*child, place_child(placement, *child, screen), screen);
  }
};

TEST_F(TopDownLayout, MatchesUiScreenBoxAtEverySize) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  GameObject& corner = add(&canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 200}});
  GameObject& stretched = add(&corner, {{0, 0}, {1, 0.5f}, {0.5f, 0}, {5, 3}, {-10, 20}});
  add(&stretched, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {40, 30}, {7, -4, 0}});
  GameObject& scaled = add(
      &canvas, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 60}, {220, 70}, {0, 0, 0}, {1.5f, 0.5f, 1}});
  make("Text", &scaled);  // no rectangle: fills its parent
  add(&scaled, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0, 0}, {-1, 1, 1}});  // mirrored
  GameObject& inner = make("Inner canvas", &corner);
  inner.add<Canvas>().reference_resolution = Vec2{640, 360};
  add(&inner, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});

  for (Vec2 screen :
       {Vec2{1280, 720}, Vec2{640, 360}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1024, 768}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    expect_same(canvas, place_canvas(screen, Vec2{1280, 720}), screen);
  }
}

TEST_F(UiTest, WithoutACanvasTheRootLaysOutAsADefaultOne) {
  GameObject& root = make("Root");
  GameObject& child = make("Child", &root);
  add_rect(child, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
  // The root fills the screen in 1280 × 720 reference pixels, scale 0.5 here.
  expect_box(ui_screen_box(root, {640, 400}), {0, 0}, {640, 400});
  expect_box(ui_screen_box(child, {640, 400}), {590, 0}, {640, 25});
}

TEST(SliderTrack, RunsAlongTheLongerSideInsetByTheKnob) {
  const UiBox wide = slider_track(UiBox{{100, 50}, {500, 90}});
  EXPECT_EQ(wide.min, (Vec2{120, 70}));
  EXPECT_EQ(wide.max, (Vec2{480, 70}));
  const UiBox tall = slider_track(UiBox{{0, 0}, {30, 300}});
  EXPECT_EQ(tall.min, (Vec2{15, 15}));
  EXPECT_EQ(tall.max, (Vec2{15, 285}));
}

}  // namespace
}  // namespace uptilt
