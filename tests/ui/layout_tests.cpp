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

}  // namespace
}  // namespace uptilt
