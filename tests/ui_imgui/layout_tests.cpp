// The drawing walk's top-down layout gives the rectangles of ui_screen_box, which hit tests and
// the game's own layout queries use.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/imgui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace uptilt::test {
namespace {

struct Node {
  Vec2 anchor_min, anchor_max, pivot, offset, size;
  Vec3 position{0};
  Vec3 scale{1};
};

class TopDownLayout : public ::testing::Test {
 protected:
  GameObject& add(GameObject* parent, const Node& n) {
    GameObject& o = scene.create("node", parent);
    auto& r = o.add<UiRect>();
    r.anchor_min = n.anchor_min;
    r.anchor_max = n.anchor_max;
    r.pivot = n.pivot;
    r.offset = n.offset;
    r.size = n.size;
    o.set_local_position(n.position);
    o.set_local_scale(n.scale);
    return o;
  }

  // Walks from the canvas down and compares every object's box with ui_screen_box.
  void expect_same(const GameObject& object, const UiPlacement& placement, Vec2 screen) {
    const UiBox want = ui_screen_box(object, screen);
    const UiBox got = placement.screen_box();
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
    for (const GameObject* child : object.children())
      expect_same(*child, place_child(placement, *child, screen), screen);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene scene{engine, 0, "layout"};
};

TEST_F(TopDownLayout, MatchesUiScreenBoxAtEverySize) {
  GameObject& canvas = scene.create("Canvas");
  canvas.add<Canvas>();
  GameObject& corner = add(&canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 200}});
  GameObject& stretched = add(&corner, {{0, 0}, {1, 0.5f}, {0.5f, 0}, {5, 3}, {-10, 20}});
  add(&stretched, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {40, 30}, {7, -4, 0}});
  GameObject& scaled = add(
      &canvas, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 60}, {220, 70}, {0, 0, 0}, {1.5f, 0.5f, 1}});
  scene.create("Text", &scaled);  // no rectangle: fills its parent
  add(&scaled, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0, 0}, {-1, 1, 1}});  // mirrored
  GameObject& inner = scene.create("Inner canvas", &corner);
  inner.add<Canvas>().reference_resolution = Vec2{640, 360};
  add(&inner, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});

  for (Vec2 screen :
       {Vec2{1280, 720}, Vec2{640, 360}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1024, 768}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    expect_same(canvas, place_canvas(screen, Vec2{1280, 720}), screen);
  }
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
}  // namespace uptilt::test
