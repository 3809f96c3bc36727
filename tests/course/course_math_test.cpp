// The pure rules of the layout: grid cells, the angle test, the lattice's right-hand side and
// the last gate's heading.

#include <gtest/gtest.h>

#include "course/course_math.h"

namespace uptilt::course {
namespace {

TEST(GridCell, CellsAreTwentyWideAndCentredOnMultiplesOfTwenty) {
  const struct {
    float world;
    int32_t cell;
  } cases[] = {
      {0, 20},   {9.9f, 20},   {-10, 20},  {10, 21},      {-10.01f, 19}, {20, 21},
      {-20, 19}, {180, 29},    {-180, 11}, {389.9f, 39},  {390, 40},     {1e9f, 40},
      {-389, 1}, {-390.5f, 0}, {-1e9f, 0}, {19.999f, 21}, {29.99f, 21},  {30, 22},
  };
  for (const auto& c : cases) EXPECT_EQ(grid_cell(c.world), c.cell) << c.world;
}

TEST(AngleDegrees, MatchesTheCandidatesOfTheAheadTest) {
  const struct {
    Vec3 from, to;
    float degrees;
  } cases[] = {
      {{20, 0, 40}, {0, 0, 1}, 26.565f},    // 40 ahead, 20 aside, level ground
      {{20, -70, 40}, {0, 0, 1}, 61.213f},  // the same from a gate on ground 70 m high
      {{0, 0, -40}, {0, 0, 1}, 180},        // straight behind
      {{40, 0, 0}, {0, 0, 1}, 90},         {{0, 0, 0}, {0, 0, 1}, 0},  // no offset: passes
      {{20, 0, 40}, {0, 0, 0}, 0},                                     // no direction: passes
  };
  for (const auto& c : cases)
    EXPECT_NEAR(angle_degrees(c.from, c.to), c.degrees, 1e-3f)
        << c.from.x << " " << c.from.y << " " << c.from.z;
}

TEST(RightOf, IsTheHeadingNinetyDegreesFurther) {
  for (float h : {0.0f, 90.0f, 180.0f, 270.0f, 33.0f}) {
    const Vec3 r = right_of(heading_forward(h));
    const Vec3 expected = heading_forward(h + 90);
    EXPECT_NEAR(r.x, expected.x, 1e-6f) << h;
    EXPECT_NEAR(r.z, expected.z, 1e-6f) << h;
    EXPECT_EQ(r.y, 0) << h;
  }
}

TEST(HeadingTowards, FacesTheOtherGateAlongTheDominantAxis) {
  const struct {
    float dx, dz;
    int32_t heading;
  } cases[] = {
      {-60, 20, 90},   // the first gate lies east: face +x
      {60, -20, 270},  // west
      {20, -60, 0},    // north (+z)
      {-20, 60, 180},  // south
      {40, 40, 180},   // a tie takes the z rule
      {-40, -40, 0},  {0, 0, 180}, {20.5f, -20, 270},
  };
  for (const auto& c : cases)
    EXPECT_EQ(heading_towards(c.dx, c.dz), c.heading) << c.dx << " " << c.dz;
}

}  // namespace
}  // namespace uptilt::course
