// The backend's own behaviour: quality levels, shadows, motion blur, screen size, 2D images,
// an empty frame, and drawing without allocating.

#include <cmath>

#include "alloc_counter.h"
#include "gl_fixture.h"
#include "platform/physics/terrain.h"
#include "platform/render/gl/quality.h"
#include "platform/render/gl/textures.h"
#include "platform/render/image2d.h"
#include "platform/render/mesh_renderer.h"

namespace uptilt::test {
namespace {

constexpr int kMeadow = 8;

double brightness(const Frame& f, double cx, double cy, int radius) {
  double sum = 0;
  int n = 0;
  const int x0 = static_cast<int>(cx * f.width), y0 = static_cast<int>(cy * f.height);
  for (int y = y0 - radius; y <= y0 + radius; ++y)
    for (int x = x0 - radius; x <= x0 + radius; ++x, ++n) {
      const glm::ivec3 c = f.at(x, y);
      sum += c.x + c.y + c.z;
    }
  return sum / (3.0 * n);
}

// Sum of the differences between horizontal neighbours: falls when the picture is smeared.
double sharpness(const Frame& f) {
  double sum = 0;
  for (int y = 0; y < f.height; y += 2)
    for (int x = 1; x < f.width; ++x) {
      const glm::ivec3 d = f.at(x, y) - f.at(x - 1, y);
      sum += std::abs(d.x) + std::abs(d.y) + std::abs(d.z);
    }
  return sum;
}

class MeadowBackend : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    load(kMeadow);
    only_cameras({"CameraGround"});
  }
};

class QualityLevel : public MeadowBackend, public testing::WithParamInterface<int> {};

TEST_P(QualityLevel, DrawsTheMeadowWithoutGlErrors) {
  engine.display().quality = GetParam();
  for (int i = 0; i < 3; ++i) draw();
  const Frame f = draw();
  keep(f, "quality_" + std::to_string(GetParam()));
  EXPECT_GT(f.share(0, 0, 1, 0.2, is_sky), 0.6);
  EXPECT_GT(f.share(0, 0.85, 1, 1, is_grass), 0.6);
  EXPECT_GT(backend->stats().terrain_chunks, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A board held 4 m over the grass: its shadow falls where the sun's rays through it meet the
// ground, and the camera looks straight down on that spot from beside the board.
TEST_P(QualityLevel, SunShadowsFromLevelThree) {
  const Terrain& terrain = *object("Terrain").get<Terrain>();
  const Vec3 shine = object("Directional light").forward();
  const Vec3 board_at{40, 0, -20};
  Vec3 caster = board_at + Vec3{0, terrain.height_at(board_at.x, board_at.z) + 4, 0};
  Vec3 spot = caster;
  for (int i = 0; i < 4; ++i) {  // walk the ray down to the ground
    const float drop = spot.y - terrain.height_at(spot.x, spot.z);
    spot += shine * (drop / -shine.y);
  }
  GameObject& board = engine.scene()->create("Shadow board");
  board.set_position(caster);
  board.set_local_scale({3, 0.2f, 3});
  engine.scene()->add_component(board, std::make_unique<MeshRenderer>());

  GameObject& eye = object("CameraGround");
  eye.set_position(spot + Vec3{0, 14, 0});
  eye.set_euler({90, 0, 0});
  engine.display().quality = GetParam();
  draw();
  const Frame f = draw();
  keep(f, "shadow_" + std::to_string(GetParam()));
  // The board shows about 3.3 m off to the side; the centre sees the ground under it.
  const double centre = brightness(f, 0.5, 0.5, 4);
  const Vec3 away = glm::normalize(Vec3{shine.x, 0, shine.z}) * 5.0f;
  const Vec3 lit_local = glm::inverse(eye.rotation()) * away;  // metres across the view
  const double lit = brightness(f, 0.5 + lit_local.x / 16.0 * 0.56, 0.5 - lit_local.y / 16.0, 4);
  if (gl::quality_settings(GetParam()).shadow_map_size > 0)
    EXPECT_LT(centre, lit * 0.8) << "no shadow under the board";
  else
    EXPECT_GT(centre, lit * 0.85) << "a shadow at a level without shadows";
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityLevel, testing::Range(0, 6));

// Each material is its own program for each shadow filter: all of them must build and draw.
TEST_F(MeadowBackend, EveryMaterialDrawsAtEveryShadowFilter) {
  GameObject& eye = object("CameraGround");
  const auto names = gl::texture_names();
  std::vector<std::string> all{""};
  for (const gl::TextureName& t : names) all.emplace_back(t.name);
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject& o = engine.scene()->create("Sample " + all[i]);
    // A row of balls 6 m ahead, 0.8 m apart.
    o.set_position(eye.position() +
                   eye.rotation() * Vec3{(static_cast<float>(i) - 7) * 0.8f, 0, 6});
    o.set_local_scale(Vec3{0.6f});
    auto& mr = static_cast<MeshRenderer&>(
        engine.scene()->add_component(o, std::make_unique<MeshRenderer>()));
    mr.primitive = Primitive::sphere;
    mr.color = {0.8f, 0.3f, 0.3f, 1};
    mr.texture = all[i];
  }
  for (int level : {0, 3, 4, 5}) {
    engine.display().quality = level;
    const Frame f = draw();
    EXPECT_EQ(backend->last_error(), "") << "level " << level;
    for (size_t i = 0; i < all.size(); ++i) {
      const float x = 0.5f + ((static_cast<float>(i) - 7) * 0.8f) / (6 * 2 * 0.577f * 16 / 9.0f);
      const glm::ivec3 c = f.at(static_cast<int>(x * f.width), f.height / 2);
      EXPECT_FALSE(is_sky(c)) << "material '" << all[i] << "' at level " << level;
    }
  }
}

// Below level 3 objects sharing mesh and material go in one instanced draw: each must still
// show at its own place in its own colour, mirrored ones and round ones too.
TEST_F(MeadowBackend, RepeatedObjectsEachDrawInOneCallWithTheirOwnColour) {
  GameObject& eye = object("CameraGround");
  const Camera& cam = camera("CameraGround");
  eye.set_euler({0, 0, 0});
  struct Placed {
    GameObject* object;
    bool red;
  };
  std::vector<Placed> placed;
  constexpr int kColumns = 9, kRows = 4;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      GameObject& o = engine.scene()->create("Repeated");
      o.set_position(eye.position() +
                     Vec3{(column - kColumns / 2) * 1.3f, (row + 0.3f) * 1.3f, 12});
      // Every third one mirrored; the top row round.
      o.set_local_scale(Vec3{column % 3 == 0 ? -0.8f : 0.8f, 0.8f, 0.8f});
      auto& mr = static_cast<MeshRenderer&>(
          engine.scene()->add_component(o, std::make_unique<MeshRenderer>()));
      mr.primitive = row == kRows - 1 ? Primitive::sphere : Primitive::box;
      const bool red = (row + column) % 2 == 0;
      mr.color = red ? Vec4{0.9f, 0.1f, 0.1f, 1} : Vec4{0.1f, 0.1f, 0.9f, 1};
      placed.push_back({&o, red});
    }
  for (int level : {0, 5}) {
    engine.display().quality = level;
    for (const Placed& p : placed) p.object->set_active(false);
    draw();
    const int without = backend->stats().draw_calls;
    for (const Placed& p : placed) p.object->set_active(true);
    draw();
    const Frame f = draw();
    keep(f, "repeated_" + std::to_string(level));
    // Four meshes, some mirrored, at the software levels; from level 3 one call each.
    if (level < 3) {
      EXPECT_LE(backend->stats().draw_calls - without, 8);
    }
    for (const Placed& p : placed) {
      const glm::vec2 at = project(eye, cam, p.object->position(), f.width, f.height);
      const glm::ivec3 c = f.at(static_cast<int>(at.x), static_cast<int>(at.y));
      const bool red = c.x > c.z + 40, blue = c.z > c.x + 40;
      EXPECT_TRUE(p.red ? red : blue) << "object at " << at.x << ", " << at.y << " level " << level
                                      << ": " << c.x << " " << c.y << " " << c.z;
    }
  }
}

TEST_F(MeadowBackend, MotionBlurSmearsATurningCameraOnlyWhenOn) {
  GameObject& eye = object("CameraGround");
  Camera& cam = camera("CameraGround");
  auto turn = [&](bool blur, float degrees_per_frame) {
    cam.motion_blur = blur;
    eye.set_euler({0, 0, 0});
    draw();
    eye.set_euler({0, degrees_per_frame, 0});
    return draw();
  };
  const double sharp = sharpness(turn(false, 3));
  const double blurred = sharpness(turn(true, 3));
  const double still = sharpness(turn(true, 0));
  EXPECT_LT(blurred, sharp * 0.85);
  EXPECT_NEAR(still, sharpness(turn(false, 0)), sharp * 0.01);
}

TEST_F(MeadowBackend, RequestedResolutionResizesTheFrame) {
  engine.display().requested_width = 640;
  engine.display().requested_height = 400;
  const Frame f = draw();
  EXPECT_EQ(engine.display().width, 640);
  EXPECT_EQ(engine.display().height, 400);
  EXPECT_EQ(engine.display().requested_width, 0);
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 400);
  EXPECT_GT(f.share(0, 0, 1, 0.2, is_sky), 0.6);
}

TEST_F(MeadowBackend, ViewportRectanglesAreCutAtTheScreenEdge) {
  // A narrowed stereo layout reaches past the left edge; the part inside is drawn.
  camera("CameraGround").rect = {-0.25f, 0, 0.5f, 1};
  const Frame f = draw();
  EXPECT_GT(f.share(0, 0, 0.24, 0.2, is_sky), 0.6);
  EXPECT_GT(f.share(0.26, 0, 1, 1, [](glm::ivec3 c) { return c == glm::ivec3(0); }), 0.99);
}

TEST_F(MeadowBackend, NoCameraAndNoSceneClearToBlack) {
  only_cameras({});
  const auto black = [](glm::ivec3 c) { return c == glm::ivec3(0); };
  EXPECT_EQ(draw().share(0, 0, 1, 1, black), 1.0);
  EXPECT_EQ(draw(nullptr).share(0, 0, 1, 1, black), 1.0);
  EXPECT_EQ(backend->stats().cameras, 0);
}

TEST_F(MeadowBackend, DrawingAFrameDoesNotAllocate) {
  engine.display().quality = 3;
  only_cameras({"CameraGround", "TouchControlCamera"});
  camera("CameraGround").motion_blur = true;
  for (int i = 0; i < 3; ++i) draw();
  int64_t count = 0;
  {
    AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
      backend->draw_frame(engine.scene(), engine.display());
      backend->finish_frame();
    }
    count = counter.count();
  }
  EXPECT_EQ(count, 0);
}

TEST_F(MeadowBackend, ImagesUploadWhenApplied) {
  Image2D image(4, 2, {0, 0, 1, 1});
  image.set_pixel(1, 0, {1, 0, 0, 1});
  image.apply();
  const unsigned tex = backend->texture_for(image);
  ASSERT_NE(tex, 0u);
  auto texel = [&](int x, int y) {
    std::vector<uint8_t> px(4 * 2 * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const uint8_t* p = &px[(static_cast<size_t>(y) * 4 + x) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  EXPECT_EQ(texel(1, 0), glm::ivec3(255, 0, 0));
  EXPECT_EQ(texel(0, 0), glm::ivec3(0, 0, 255));

  // A write shows only after apply; the texture stays the same object.
  image.set_pixel(0, 0, {0, 1, 0, 1});
  EXPECT_EQ(backend->texture_for(image), tex);
  EXPECT_EQ(texel(0, 0), glm::ivec3(0, 0, 255));
  image.apply();
  EXPECT_EQ(backend->texture_for(image), tex);
  EXPECT_EQ(texel(0, 0), glm::ivec3(0, 255, 0));

  // A copy is another image with a texture of its own.
  const Image2D copy(image);
  EXPECT_NE(backend->texture_for(copy), tex);
}

}  // namespace
}  // namespace uptilt::test
