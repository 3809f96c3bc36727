// The touch-controls base as the sticks use it: placement, zone, capture, tracking, release
// and the screen-to-world conversion of the overlay camera.

#include <gtest/gtest.h>

#include "touch_fixture.h"

namespace uptilt::test {
namespace {

using enum TouchPhase;

void expect_near(Vec3 got, Vec3 want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// ---- Zone ----

struct ZoneCase {
  Vec2 world;  // where the finger lands
  bool captured;
};

class Zone : public testing::TestWithParam<ZoneCase> {};

// Left and bottom edges belong to the zone, right and top edges do not (1/64 m is one pixel).
INSTANTIATE_TEST_SUITE_P(
    Edges, Zone,
    testing::Values(ZoneCase{{-5, -1}, true}, ZoneCase{{-8, -4}, true}, ZoneCase{{-2, -1}, false},
                    ZoneCase{{-2 - 1 / 64.0f, -1}, true}, ZoneCase{{-5, 2}, false},
                    ZoneCase{{-5, 2 - 1 / 64.0f}, true}, ZoneCase{{-8 - 1 / 64.0f, 0}, false},
                    ZoneCase{{0, -1}, false}));

TEST_P(Zone, CapturesOnlyInside) {
  TouchScene s;
  s.frame({s.finger(7, GetParam().world, began)});
  EXPECT_EQ(s.left->tracking(), GetParam().captured);
  if (GetParam().captured) {
    EXPECT_EQ(s.left->finger_id(), 7);
  }
  EXPECT_FALSE(s.right->tracking());
}

TEST(Capture, SlidingInFromOutsideNeverCaptures) {
  TouchScene s;
  s.frame({s.finger(1, {0, -1}, began)});
  s.frame({s.finger(1, {-5, -1}, moved)});
  s.frame({s.finger(1, {-5, -1}, stationary)});
  EXPECT_FALSE(s.left->tracking());
  EXPECT_EQ(s.left->axes(), Vec2(0, -1));
}

TEST(Capture, ASecondFingerDoesNotStealTheStick) {
  TouchScene s({.mode = 1});  // both sticks spring back
  s.frame({s.finger(1, {-5, -1}, began)});
  s.frame({s.finger(1, {-4.5f, -1}, moved), s.finger(2, {-6, 0}, began)});
  EXPECT_EQ(s.left->finger_id(), 1);
  s.frame({s.finger(1, {-4.5f, -0.5f}, moved), s.finger(2, {-7, 1}, moved)});
  EXPECT_EQ(s.left->axes(), Vec2(0.5f, 0.5f));
  // Once the first finger is gone, a finger already down is not picked up.
  s.frame({s.finger(1, {-4.5f, -0.5f}, ended), s.finger(2, {-7, 1}, moved)});
  s.frame({s.finger(2, {-6, 1}, moved)});
  EXPECT_FALSE(s.left->tracking());
  EXPECT_EQ(s.left->axes(), Vec2(0));
}

TEST(Capture, EachStickTakesTheFingerInItsOwnZone) {
  TouchScene s;
  s.frame({s.finger(4, {5, -1}, began), s.finger(9, {-5, -1}, began)});
  EXPECT_EQ(s.left->finger_id(), 9);
  EXPECT_EQ(s.right->finger_id(), 4);
}

TEST(Capture, FirstBeganTouchInTheZoneWins) {
  TouchScene s;
  s.frame({s.finger(3, {0, 0}, began), s.finger(5, {-6, 0}, began), s.finger(6, {-5, 0}, began)});
  EXPECT_EQ(s.left->finger_id(), 5);
}

// ---- Tracking and release ----

TEST(Tracking, FollowsTheFingerFromTheFrameAfterCapture) {
  TouchScene s({.mode = 1});
  std::vector<Vec3> moves;
  int touched = 0, lifted = 0;
  s.left->stick_moved = [&](Vec3 offset, TouchControl& c) {
    EXPECT_EQ(&c, s.left);
    moves.push_back(offset);
  };
  s.left->finger_touched = [&](TouchControl&) { ++touched; };
  s.left->finger_lifted = [&](TouchControl&) { ++lifted; };

  s.frame({s.finger(1, {-4, 0}, began)});
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(s.left->axes(), Vec2(0));
  EXPECT_TRUE(moves.empty());

  s.frame({s.finger(1, {-3.5f, 0.25f}, moved)});
  EXPECT_EQ(s.left->axes(), Vec2(0.5f, 0.25f));
  EXPECT_EQ(s.left->axis("Horizontal"), 0.5f);
  EXPECT_EQ(s.left->axis("Vertical"), 0.25f);
  EXPECT_EQ(s.left->axis("Mouse X"), 0.0f);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], Vec3(0.5f, 0.25f, 0));

  s.frame({s.finger(1, {-3.5f, 0.25f}, stationary)});
  EXPECT_EQ(moves.size(), 2u);
  EXPECT_EQ(lifted, 0);
  s.frame({s.finger(1, {-3.5f, 0.25f}, ended)});
  EXPECT_EQ(lifted, 1);
  EXPECT_FALSE(s.left->tracking());
}

TEST(Tracking, AFingerThatDisappearsReleasesTheStick) {
  TouchScene s({.mode = 1});
  s.frame({s.finger(1, {-5, -1}, began)});
  s.frame({s.finger(1, {-4, 0}, moved)});
  s.frame({s.finger(2, {5, -1}, moved)});
  EXPECT_FALSE(s.left->tracking());
  EXPECT_EQ(s.left->axes(), Vec2(0));
}

TEST(Tracking, EndAndNewFingerInOneFrameRecaptures) {
  TouchScene s({.mode = 1});
  s.frame({s.finger(1, {-5, -1}, began)});
  s.frame({s.finger(1, {-4, 0}, moved)});
  s.frame({s.finger(1, {-4, 0}, ended), s.finger(2, {-6, -2}, began)});
  EXPECT_TRUE(s.left->tracking());
  EXPECT_EQ(s.left->finger_id(), 2);
  EXPECT_EQ(s.left->axes(), Vec2(0));  // released, and not yet driven by the new finger
}

TEST(Tracking, ContinuesOutsideTheZone) {
  TouchScene s({.mode = 1, .snaps = false});
  s.frame({s.finger(1, {-5, -1}, began)});
  s.frame({s.finger(1, {0, 3}, moved)});
  EXPECT_TRUE(s.left->tracking());
  EXPECT_EQ(s.left->axes(), Vec2(1.5f, 1.5f));
  EXPECT_FALSE(s.right->tracking());
}

// ---- Screen to world, placement ----

struct ScreenCase {
  int width, height;
  Vec4 rect;  // camera viewport
  Vec2 pixel;
  Vec3 world;        // expected, with the camera at the origin
  Vec3 left_centre;  // where the left stick is placed
};

class Screen : public testing::TestWithParam<ScreenCase> {};

INSTANTIATE_TEST_SUITE_P(
    Sizes, Screen,
    testing::Values(
        // 2 : 1, 64 px/m: corners at (±8, ±4).
        ScreenCase{1024, 512, {0, 0, 1, 1}, {0, 0}, {-8, -4, 0}, {-5, -1, 0}},
        ScreenCase{1024, 512, {0, 0, 1, 1}, {1024, 512}, {8, 4, 0}, {-5, -1, 0}},
        ScreenCase{1024, 512, {0, 0, 1, 1}, {640, 128}, {2, -2, 0}, {-5, -1, 0}},
        // 4 : 3, 75 px/m: corners at (±16/3, ±4).
        ScreenCase{800, 600, {0, 0, 1, 1}, {400, 300}, {0, 0, 0}, {3 - 16 / 3.0f, -1, 0}},
        ScreenCase{800, 600, {0, 0, 1, 1}, {0, 600}, {-16 / 3.0f, 4, 0}, {3 - 16 / 3.0f, -1, 0}},
        ScreenCase{800, 600, {0, 0, 1, 1}, {475, 225}, {1, -1, 0}, {3 - 16 / 3.0f, -1, 0}},
        // The right half of a 1024 × 512 screen: a square view of 64 px/m starting at x 512.
        ScreenCase{1024, 512, {0.5f, 0, 0.5f, 1}, {512, 0}, {-4, -4, 0}, {-1, -1, 0}},
        ScreenCase{1024, 512, {0.5f, 0, 0.5f, 1}, {768, 256}, {0, 0, 0}, {-1, -1, 0}}));

TEST_P(Screen, MapsPixelsThroughTheOverlayCamera) {
  const ScreenCase& c = GetParam();
  TouchScene s({.width = c.width, .height = c.height});
  s.left->parent_camera()->rect = c.rect;
  s.frame();  // a changed view re-places the sticks at their next step, as a resize does
  expect_near(s.left->screen_to_world({c.pixel, 0}), c.world);
  expect_near(s.left->object().position(), c.left_centre);
}

TEST(Screen, FollowsAMovedCameraAndTheDepthAsked) {
  TouchScene s;
  GameObject& eye = s.left->parent_camera()->object();
  eye.set_position({10, -100, 3});
  expect_near(s.left->screen_to_world({640, 128, 0.5f}), {12, -102, 3.5f});
  eye.set_euler({0, 90, 0});  // looking along +x: view right is −z
  expect_near(s.left->screen_to_world({640, 128, 0}), {10, -102, 1});
}

TEST(Screen, AResizeMovesTheSticksAndTheirZones) {
  TouchScene s;
  expect_near(s.right->object().position(), {5, -1, 0});
  s.engine.display().width = 2048;  // view x −16 … 16
  s.frame();
  expect_near(s.left->object().position(), {-13, -1, 0});
  expect_near(s.right->object().position(), {13, -1, 0});
  s.frame({s.finger(1, {10.5f, -3}, began)});
  EXPECT_TRUE(s.right->tracking());
}

}  // namespace
}  // namespace uptilt::test
