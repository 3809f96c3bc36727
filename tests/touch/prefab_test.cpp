// The overlay prefab as the flight scenes place it: both sticks in the bottom corners of a
// depth-clearing orthographic camera, flown with the fingers.

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scenes/loader.h"
#include "touch_fixture.h"

namespace uptilt::test {
namespace {

using enum TouchPhase;

struct Prefab : testing::Test {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;
  Camera* camera = nullptr;
  joystick_left* left = nullptr;
  joystick_right* right = nullptr;

  void load(int width, int height) {
    engine.display().width = width;
    engine.display().height = height;
    registry.add<Camera>();
    registry.add<MeshRenderer>();
    registry.add<joystick_left>();
    registry.add<joystick_right>();
    SceneLoader loader(UPTILT_ASSET_DIR, registry);
    engine.set_scene_builder([&loader](Engine& e, int index, std::string& error) {
      return loader.build_from_text(e, index, R"({"objects": [{"prefab": "TouchControlCamera"}]})",
                                    "test", error);
    });
    std::string error;
    ASSERT_TRUE(engine.load_now(0, &error)) << error;
    GameObject* overlay = engine.scene()->find("TouchControlCamera");
    ASSERT_NE(overlay, nullptr);
    camera = overlay->get<Camera>();
    left = engine.scene()->find_component<joystick_left>();
    right = engine.scene()->find_component<joystick_right>();
    ASSERT_TRUE(camera && left && right);
  }

  // Pixels of a point given in metres from the overlay camera's centre.
  Vec2 pixels(Vec2 view) {
    const float half_height = camera->orthographic_size;
    const float half_width = half_height * engine.display().width / engine.display().height;
    return {(view.x / half_width + 1) * 0.5f * engine.display().width,
            (view.y / half_height + 1) * 0.5f * engine.display().height};
  }
  Vec2 in_view(const GameObject& o) const {
    const Vec3 d = o.position() - camera->object().position();
    return {d.x, d.y};
  }
  void frame(int32_t id, Vec2 view, TouchPhase phase) {
    input.push_touch({id, pixels(view), phase});
    input.begin_frame(TouchScene::kDt);
    engine.run_frame(TouchScene::kDt);
  }
};

TEST_F(Prefab, DrawsOverTheSceneWithTheSticksInTheBottomCorners) {
  load(1280, 720);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->clear, CameraClear::depth);
  EXPECT_GT(camera->depth, 0);
  EXPECT_EQ(left->parent_camera(), camera);
  const float half_width = camera->orthographic_size * 1280 / 720;
  for (auto* j : {static_cast<touch_joystick*>(left), static_cast<touch_joystick*>(right)}) {
    SCOPED_TRACE(j->object().name());
    const Vec2 at = in_view(j->object());
    EXPECT_LT(at.y, 0);
    EXPECT_GT(std::abs(at.x), half_width / 2);
    EXPECT_LT(std::abs(at.x), half_width);
    ASSERT_TRUE(j->_stickTransform && j->_baseTransform);
    EXPECT_TRUE(j->_stickTransform->get<MeshRenderer>() && j->_baseTransform->get<MeshRenderer>());
    EXPECT_EQ(j->stick, j->_stickTransform);
  }
  EXPECT_LT(in_view(left->object()).x, 0);
  EXPECT_GT(in_view(right->object()).x, 0);
}

// Full travel is the full throttle range, and the parked knob sits at the bottom of it.
TEST_F(Prefab, ThrottleTravelMatchesTheKnob) {
  load(1280, 720);
  const Vec2 home = in_view(left->object());
  EXPECT_NEAR(in_view(*left->_stickTransform).y - home.y, -left->DragRadius(), 1e-3f);
  EXPECT_EQ(left->axes(), Vec2(0, -1));

  frame(1, home + Vec2(0.2f, -0.2f), began);
  frame(1, home + Vec2(0, 3), moved);
  EXPECT_NEAR(left->axis("Vertical"), 1, 1e-6f);
  frame(1, home + Vec2(0, 3), ended);
  EXPECT_NEAR(left->axis("Vertical"), 1, 1e-6f);
  EXPECT_NEAR(in_view(*left->_stickTransform).y - home.y, 1, 1e-3f);

  frame(2, home + Vec2(0, 3), began);  // above the zone: ignored
  EXPECT_FALSE(left->tracking());
}

TEST_F(Prefab, FitsANarrowScreen) {
  load(960, 720);  // 4 : 3
  const float half_width = camera->orthographic_size * 960 / 720;
  const Vec2 r = in_view(right->object());
  EXPECT_LT(r.x + right->DragRadius(), half_width);
  frame(3, r + Vec2(0.5f, 0.25f), began);
  frame(3, r + Vec2(0, 0.25f), moved);
  EXPECT_TRUE(right->tracking());
  EXPECT_NEAR(right->axis("Horizontal"), 0, 1e-3f);  // the knob does not snap in the prefab
  EXPECT_NEAR(right->axis("Vertical"), 0.25f, 1e-3f);
}

}  // namespace
}  // namespace uptilt::test
