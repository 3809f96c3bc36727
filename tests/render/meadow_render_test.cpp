// The meadow as the player sees it: sky above, grass below, the gates where they stand, the two
// eyes of the stereo view, the touch overlay on top, and a screenshot of it all.

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

#include "gl_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace uptilt::test {
namespace {

constexpr int kMeadow = 8;

class MeadowRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    load(kMeadow);
    engine.display().quality = 4;  // these frames are the ones docs/screenshots shows
  }
  // The quad 15 m down the course towards the first gate, 1.5 m up and pitched forward as in
  // fast flight, so its tilted camera looks level; the first gate's light is on.
  void fly_quad() {
    GameObject& quad = object("qav250");
    quad.set_position(quad.position() + Vec3{0, 1.5f, 15});
    quad.set_euler({30, 0, 0});
    object("Gate 1").set_active(true);
    object("Gate 1").child("Light")->set_active(true);
  }
};

bool is_gate_light(glm::ivec3 c) {
  return c.y > 200 && c.x < c.y - 60 && c.z < c.y - 40;
}

TEST_F(MeadowRender, GroundCameraShowsSkyGrassAndTheQuad) {
  // The quad hovering 2 m up, 8 m ahead; the ground camera turns to it.
  GameObject& quad = object("qav250");
  quad.set_position(quad.position() + Vec3{0, 2, 8});
  only_cameras({"CameraGround"});
  engine.run_frame(1.0f / 60);
  const Frame f = draw();
  keep(f, "meadow_ground");
  ASSERT_EQ(f.width, 1280);
  EXPECT_GT(f.share(0, 0, 1, 0.2, is_sky), 0.6);
  EXPECT_GT(f.share(0, 0.85, 1, 1, is_grass), 0.6);
  // The quad is what changes when it goes; elsewhere only its small shadow may.
  quad.set_active(false);
  const Frame without = draw();
  const glm::vec2 at =
      project(object("CameraGround"), camera("CameraGround"), quad.position(), f.width, f.height);
  int near = 0, far = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const glm::ivec3 d = glm::abs(f.at(x, y) - without.at(x, y));
      if (d.x + d.y + d.z < 60) continue;
      (glm::length(glm::vec2(x, y) - at) < 30 ? near : far)++;
    }
  EXPECT_GE(near, 40) << "quad at " << at.x << ", " << at.y;
  EXPECT_LT(far, near / 2);
}

TEST_F(MeadowRender, FirstGateShowsItsColourWhereItStands) {
  only_cameras({"CameraGround"});
  object("CameraGround").set_euler({0, 0, 0});  // straight down the course
  const Frame f = draw();
  const GameObject& cam = object("CameraGround");
  // The middle of the top bar and of each post of the first gate's frame.
  for (const char* part : {"middlebar", "Post left", "Post right"}) {
    const GameObject* p = object("Port 1").child(part);
    ASSERT_TRUE(p) << part;
    const glm::vec2 at = project(cam, camera("CameraGround"), p->position(), f.width, f.height);
    EXPECT_GE(count_near(f, at, 6, is_gate_orange), 8) << part << " at " << at.x << ", " << at.y;
  }
  // And not on the mirrored side of the screen.
  const glm::vec2 bar = project(cam, camera("CameraGround"),
                                object("Port 1").child("middlebar")->position(), f.width, f.height);
  EXPECT_EQ(count_near(f, {f.width - bar.x, bar.y}, 6, is_gate_orange), 0);
}

TEST_F(MeadowRender, FpvCameraInFlightSeesTheGateAndItsLight) {
  fly_quad();
  only_cameras({"CameraFPV"});
  const Frame f = draw();
  keep(f, "meadow_fpv");
  EXPECT_GT(f.share(0, 0, 1, 0.15, is_sky), 0.5);
  EXPECT_GT(f.share(0, 0.85, 1, 1, is_grass), 0.5);
  const Camera& cam = camera("CameraFPV");
  const GameObject& eye = object("CameraFPV");
  const glm::vec2 bar =
      project(eye, cam, object("Port 1").child("middlebar")->position(), f.width, f.height);
  EXPECT_GE(count_near(f, bar, 8, is_gate_orange), 12);
  const glm::vec2 light =
      project(eye, cam, object("Gate 1").child("Light")->position(), f.width, f.height);
  EXPECT_GE(count_near(f, light, 8, is_gate_light), 12);
}

TEST_F(MeadowRender, StereoEyesFillTheirHalvesFromTheirOwnPlaces) {
  fly_quad();
  auto stereo = [&] {
    only_cameras({"sbscam_left", "sbscam_right"});
    camera("sbscam_left").rect = {0, 0, 0.5f, 1};
    camera("sbscam_right").rect = {0.5f, 0, 0.5f, 1};
    return draw();
  };
  const Frame view = stereo();
  keep(view, "meadow_sbs");
  for (double x0 : {0.0, 0.5}) {
    EXPECT_GT(view.share(x0, 0, x0 + 0.5, 0.15, is_sky), 0.5);
    EXPECT_GT(view.share(x0, 0.85, x0 + 0.5, 1, is_grass), 0.5);
  }

  only_cameras({"sbscam_left"});
  camera("sbscam_left").rect = {0, 0, 0.5f, 1};
  const Frame left_only = draw();
  EXPECT_GT(left_only.share(0, 0, 0.5, 0.15, is_sky), 0.5);
  EXPECT_GT(left_only.share(0.5, 0, 1, 1, [](glm::ivec3 c) { return c == glm::ivec3(0); }), 0.99)
      << "the left eye drew outside its rectangle";

  // A box 1.5 m ahead of the cameras shows the parallax of the two eyes.
  GameObject& cam = object("sbscam_left");
  GameObject& box = engine.scene()->create("Probe box");
  box.set_position(cam.position() + cam.forward() * 1.5f);
  box.set_local_scale(Vec3{0.3f});
  auto& mr = engine.scene()->add_component(box, std::make_unique<MeshRenderer>());
  static_cast<MeshRenderer&>(mr).color = {1, 0.45f, 0.05f, 1};
  const Frame f = stereo();
  auto centroid_x = [&](double x0, double x1) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = static_cast<int>(x0 * f.width); x < static_cast<int>(x1 * f.width); ++x)
        if (is_gate_orange(f.at(x, y))) {
          sum += x - x0 * f.width;
          ++n;
        }
    EXPECT_GT(n, 2000);
    return n ? sum / n : 0.0;
  };
  // The left eye sits 4 cm left of the box, so it sees the box further right, by about
  // atan(0.08 / 1.5) of the 63° wide half image.
  const double disparity = centroid_x(0, 0.5) - centroid_x(0.5, 1);
  EXPECT_GT(disparity, 15);
  EXPECT_LT(disparity, 60);
}

TEST_F(MeadowRender, TouchOverlayDrawsOverTheView) {
  only_cameras({"CameraGround", "TouchControlCamera"});
  engine.run_frame(1.0f / 60);  // the sticks take their anchored places
  const Frame with_overlay = draw();
  only_cameras({"CameraGround"});
  const Frame without = draw();
  // The sticks are white balls in the lower corners, over grass.
  auto white = [](glm::ivec3 c) { return c.x > 200 && c.y > 200 && c.z > 200; };
  EXPECT_GT(with_overlay.share(0, 0.5, 0.4, 1, white), 0.003);
  EXPECT_GT(with_overlay.share(0.6, 0.5, 1, 1, white), 0.003);
  EXPECT_LT(without.share(0, 0.5, 0.4, 1, white), 0.0005);
  // The rest of the picture is the same view.
  EXPECT_GT(with_overlay.share(0, 0, 1, 0.2, is_sky), 0.6);
}

TEST_F(MeadowRender, ScreenshotIsAPngOfTheWholeFrame) {
  only_cameras({"CameraGround"});
  const auto path = std::filesystem::temp_directory_path() /
                    ("uptilt_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(backend->request_screenshot(path.string(), error)) << error;
  EXPECT_TRUE(backend->screenshot_pending());
  backend->draw_frame(engine.scene(), engine.display());
  // Drawn after the scene, as the UI is: it must be in the picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 16, 16);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  backend->finish_frame();
  EXPECT_FALSE(backend->screenshot_pending());

  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(png) << stbi_failure_reason();
  Frame f{std::vector<uint8_t>(png, png + static_cast<size_t>(w) * h * 4), w, h};
  stbi_image_free(png);
  std::filesystem::remove(path);
  EXPECT_EQ(w, engine.display().width);
  EXPECT_EQ(h, engine.display().height);
  EXPECT_GT(f.share(0, 0, 1, 0.2, is_sky), 0.6);
  EXPECT_GT(f.share(0, 0.85, 1, 1, is_grass), 0.5);
  EXPECT_EQ(f.at(4, h - 4), glm::ivec3(255, 0, 255)) << "the overlay drawn before finish_frame";
}

TEST_F(MeadowRender, ScreenshotToAnUnwritablePlaceIsReported) {
  only_cameras({"CameraGround"});
  std::string error;
  ASSERT_TRUE(backend->request_screenshot("/nonexistent-dir/shot.png", error));
  draw();
  EXPECT_NE(backend->last_error().find("/nonexistent-dir/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace uptilt::test
