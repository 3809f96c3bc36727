// The ground camera's aim, in a scene built in code: the forward axis on the quad, no roll, and
// no turn where aiming is undefined. Zoom and head-tracking are checked on the real scenes.

#include "cameras/camera_lookat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"

namespace uptilt::test {
namespace {

class GroundCamera : public testing::Test {
 protected:
  GroundCamera() {
    engine.set_scene_builder([this](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "cameras");
      quad = &scene->create("qav250");
      camera = &scene->create("CameraGround");
      camera->set_position({2, 1.7f, -6});
      camera->add<Camera>();
      camera->add<camera_lookat>().target = quad;
      return scene;
    });
    EXPECT_TRUE(engine.load_now(8));
  }
  void frame() {
    input.begin_frame(1.0f / 60.0f);
    engine.run_frame(1.0f / 60.0f);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  GameObject* quad = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(GroundCamera, PointsItsForwardAxisAtTheQuadWithoutRoll) {
  const Vec3 offsets[] = {{0, 0, 10}, {10, 0, 0}, {-3, 4, -12}, {0, -30, 5}, {7, 60, 0.5f}};
  for (Vec3 offset : offsets) {
    SCOPED_TRACE(testing::Message() << offset.x << " " << offset.y << " " << offset.z);
    quad->set_position(camera->position() + offset);
    frame();
    const Vec3 forward = camera->forward();
    const Vec3 wanted = glm::normalize(offset);
    EXPECT_NEAR(glm::distance(forward, wanted), 0.0f, 1e-5f);
    EXPECT_NEAR(camera->right().y, 0.0f, 1e-5f) << "the horizon stays level";
    EXPECT_GT(camera->up().y, 0.0f) << "not upside down";
  }
}

TEST_F(GroundCamera, KeepsItsAimWhereNoAimIsDefined) {
  quad->set_position(camera->position() + Vec3{3, 0, 4});
  frame();
  const Quat aimed = camera->rotation();
  for (Vec3 offset : {Vec3{0, 0, 0}, Vec3{0, 20, 0}, Vec3{0, -5, 0}}) {
    quad->set_position(camera->position() + offset);
    frame();
    EXPECT_NEAR(std::abs(glm::dot(camera->rotation(), aimed)), 1.0f, 1e-6f)
        << "on the camera or straight above or below it";
  }
}

// The setting and the cameras are those of every frame: a setting written between two frames
// counts at the next, and a copy of the camera zooms its own camera, not the original's.
TEST_F(GroundCamera, ZoomFollowsTheSettingAndTheCameraOfEveryFrame) {
  quad->set_position(camera->position() + Vec3{0, 0, 10});
  Camera& own = *camera->get<Camera>();
  frame();
  EXPECT_EQ(own.fov, 55.0f) << "auto-zoom is on by default";
  prefs.write("autozoom", 0);
  frame();
  EXPECT_EQ(own.fov, cameras::kFixedFov);
  prefs.write("autozoom", 1);
  frame();
  EXPECT_EQ(own.fov, 55.0f);

  Camera& copy = *engine.scene()->instantiate(*camera).get<Camera>();
  ASSERT_NE(&copy, &own);
  copy.fov = 60;
  own.fov = 60;
  frame();
  EXPECT_EQ(copy.fov, 55.0f);
  EXPECT_EQ(own.fov, 55.0f);
}

}  // namespace
}  // namespace uptilt::test
