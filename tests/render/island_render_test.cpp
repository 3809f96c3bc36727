// The island from its ground camera: a turquoise sea around a green island with a sandy beach.

#include "gl_fixture.h"

namespace uptilt::test {
namespace {

constexpr int kIsland = 7;

bool is_sea(glm::ivec3 c) {
  return c.z > 110 && c.y > 110 && c.x < c.y - 40 && c.x < c.z - 40;
}
bool is_sand(glm::ivec3 c) {
  return c.x > 150 && c.y > 130 && c.z > 80 && c.x > c.z + 40 && c.x >= c.y;
}

class IslandRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    load(kIsland);
  }
};

TEST_F(IslandRender, GroundCameraShowsTheSeaAroundTheIsland) {
  only_cameras({"CameraGround"});
  engine.display().quality = 3;
  draw();
  const Frame f = draw();
  keep(f, "island_ground");
  EXPECT_GT(f.share(0, 0, 1, 0.15, is_sky), 0.5);
  EXPECT_GT(f.share(0, 0.3, 1, 0.45, is_sea), 0.5);
  EXPECT_GT(f.share(0, 0.8, 1, 1, is_grass), 0.5);
}

TEST_F(IslandRender, BeachRunsFromTheGrassIntoTheSea) {
  // Above the northern shore, looking down the slope into the water.
  only_cameras({"CameraGround"});
  object("CameraGround").set_position({0, 14, 98});
  object("CameraGround").set_euler({35, 0, 0});
  const Frame f = draw();
  keep(f, "island_beach");
  EXPECT_GT(f.share(0, 0, 1, 1, is_sea), 0.1);
  EXPECT_GT(f.share(0, 0, 1, 1, is_sand), 0.1);
  EXPECT_GT(f.share(0, 0, 1, 1, is_grass), 0.05);
  // In that order from the top of the picture down.
  auto first_row = [&](bool (*test)(glm::ivec3)) {
    for (int y = 0; y < f.height; ++y)
      if (f.share(0, static_cast<double>(y) / f.height, 1, static_cast<double>(y + 1) / f.height,
                  test) > 0.5)
        return y;
    return f.height;
  };
  EXPECT_LT(first_row(is_sea), first_row(is_sand));
  EXPECT_LT(first_row(is_sand), first_row(is_grass));
}

}  // namespace
}  // namespace uptilt::test
