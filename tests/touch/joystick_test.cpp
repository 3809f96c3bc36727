// joystick_left and joystick_right: the throttle stick by "mode_touch", start-up, drag limits,
// release and hiding.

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

// ---- The throttle stick by mode ----

struct ModeCase {
  std::optional<int32_t> mode;
  bool left_throttle;
  bool right_throttle;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << (c.mode ? std::to_string(*c.mode) : "absent");
}

class Mode : public testing::TestWithParam<ModeCase> {};

INSTANTIATE_TEST_SUITE_P(Table, Mode,
                         testing::Values(ModeCase{std::nullopt, true, false},
                                         ModeCase{1, false, true}, ModeCase{2, true, false},
                                         ModeCase{3, false, true}, ModeCase{4, true, false},
                                         ModeCase{0, false, false}, ModeCase{5, false, false},
                                         ModeCase{-2, false, false}));

void expect_start(const touch_joystick& j, bool throttle) {
  if (throttle) {
    EXPECT_EQ(j.axes(), Vec2(0, -1));
    // Parked below the centre; x kept from the scene, z to the stick's plane.
    EXPECT_EQ(j.stick->local_position(), Vec3(TouchScene::kStickStart.x, -0.65f, 0));
  } else {
    EXPECT_EQ(j.axes(), Vec2(0));
    EXPECT_EQ(j.stick->local_position(), Vec3(0));
  }
}

TEST_P(Mode, StartsTheThrottleStickAtTheBottom) {
  TouchScene s({.mode = GetParam().mode});
  expect_start(*s.left, GetParam().left_throttle);
  expect_start(*s.right, GetParam().right_throttle);
}

// Drags a stick 0.5 right and 0.75 up from where the finger landed, then lets go.
void drag_and_release(TouchScene& s, int32_t id, Vec2 at) {
  s.frame({s.finger(id, at, began)});
  s.frame({s.finger(id, at + Vec2(0.5f, 0.75f), moved)});
  s.frame({s.finger(id, at + Vec2(0.5f, 0.75f), ended)});
}

void expect_released(const touch_joystick& j, bool throttle, Vec3 stick_before) {
  EXPECT_FALSE(j.tracking());
  if (throttle) {
    EXPECT_EQ(j.axes(), Vec2(0, 0.75f));
    EXPECT_EQ(j._stickTransform->local_position(), Vec3(0, stick_before.y, stick_before.z));
  } else {
    EXPECT_EQ(j.axes(), Vec2(0));
    EXPECT_EQ(j._stickTransform->local_position(), Vec3(0));
  }
  EXPECT_EQ(j._baseTransform->local_position(), Vec3(0));
}

TEST_P(Mode, ReleaseKeepsOnlyTheThrottleHeight) {
  TouchScene s({.mode = GetParam().mode});
  for (auto* j : {static_cast<touch_joystick*>(s.left), static_cast<touch_joystick*>(s.right)}) {
    const bool throttle = j == s.left ? GetParam().left_throttle : GetParam().right_throttle;
    const Vec2 home{j->object().position()};
    s.frame({s.finger(1, home + Vec2(0.25f, -1), began)});
    s.frame({s.finger(1, home + Vec2(0.75f, -0.25f), moved)});
    ASSERT_EQ(j->axes(), Vec2(0.5f, 0.75f));
    const Vec3 stick_before = j->_stickTransform->local_position();
    s.frame({s.finger(1, home + Vec2(0.75f, -0.25f), ended)});
    SCOPED_TRACE(j->class_name());
    expect_released(*j, throttle, stick_before);
  }
}

TEST(Release, ReadsTheModeAgain) {
  TouchScene s({.mode = 2});  // left is the throttle stick at start
  s.prefs.write(keys::mode_touch, 1);
  drag_and_release(s, 1, {-5, -1});
  EXPECT_EQ(s.left->axes(), Vec2(0));
  drag_and_release(s, 2, {5, -1});
  EXPECT_EQ(s.right->axes(), Vec2(0, 0.75f));
}

TEST(Release, ThrottleStickIsDrivenAgainFromItsKeptHeight) {
  TouchScene s({.mode = 2, .snaps = false});
  drag_and_release(s, 1, {-5, -1});  // base stays home: the finger's offset is the value
  EXPECT_EQ(s.left->axes(), Vec2(0, 0.75f));
  s.frame({s.finger(2, {-5.5f, -2}, began)});
  EXPECT_EQ(s.left->axes(), Vec2(0, 0.75f));
  s.frame({s.finger(2, {-5.5f, -2}, stationary)});
  EXPECT_EQ(s.left->axes(), Vec2(-0.5f, -1));
}

// ---- Drag limits ----

struct DragCase {
  Vec2 offset;  // of the finger from the base, metres
  Vec2 axes;    // expected
};

class Drag : public testing::TestWithParam<DragCase> {};

INSTANTIATE_TEST_SUITE_P(Saturation, Drag,
                         testing::Values(DragCase{{0.25f, -0.5f}, {0.25f, -0.5f}},
                                         DragCase{{3, 3}, {1.5f, 1.5f}},
                                         DragCase{{-4, 0.5f}, {-1.5f, 0.5f}},
                                         DragCase{{0.25f, -2}, {0.25f, -1.5f}},
                                         DragCase{{1.5f, -1.5f}, {1.5f, -1.5f}},
                                         DragCase{{-1.5f, 1.5f}, {-1.5f, 1.5f}}));

// Each axis saturates at the drag radius on its own; the knob follows the value.
TEST_P(Drag, LimitsEachAxisToTheRadius) {
  TouchScene s({.mode = 1, .snaps = false});
  const Vec2 home{-5, -1};
  s.frame({s.finger(1, home, began)});
  s.frame({s.finger(1, home + GetParam().offset, moved)});
  EXPECT_EQ(s.left->axes(), GetParam().axes);
  expect_near(s.left->_stickTransform->position(), Vec3(home + GetParam().axes, 0));
  expect_near(s.left->_baseTransform->position(), Vec3(home, 0));
}

TEST(Drag, TheRadiusIsASetting) {
  TouchScene s({.mode = 1, .snaps = false});
  s.left->DragRadius(0.5f);
  EXPECT_EQ(s.left->DragRadius(), 0.5f);
  s.frame({s.finger(1, {-5, -1}, began)});
  s.frame({s.finger(1, {-3, -1.25f}, moved)});
  EXPECT_EQ(s.left->axes(), Vec2(0.5f, -0.25f));
}

// ---- Snapping and hiding ----

TEST(Snap, CaptureMovesBaseAndKnobUnderTheFinger) {
  TouchScene s({.mode = 1});
  s.frame({s.finger(1, {-4, 0.5f}, began)});
  expect_near(s.left->_baseTransform->position(), {-4, 0.5f, 0});
  expect_near(s.left->_stickTransform->position(), {-4, 0.5f, 0});
  s.frame({s.finger(1, {-3.5f, 0.5f}, moved)});
  EXPECT_EQ(s.left->axes(), Vec2(0.5f, 0));
}

TEST(Snap, OffLeavesTheBaseAtHome) {
  TouchScene s({.mode = 1, .snaps = false});
  s.frame({s.finger(1, {-4, 0.5f}, began)});
  expect_near(s.left->_baseTransform->position(), {-5, -1, 0});
  s.frame({s.finger(1, {-4, 0.5f}, moved)});
  EXPECT_EQ(s.left->axes(), Vec2(1, 1.5f));
}

TEST(Hide, GraphicsShowOnlyWhileHeld) {
  TouchScene s({.mode = 1, .hidden = true});
  auto shown = [&] {
    return std::pair{s.left->_baseObject->active_self(), s.left->_stickObject->active_self()};
  };
  EXPECT_EQ(shown(), std::pair(false, false));
  s.frame({s.finger(1, {-5, -1}, began)});
  EXPECT_EQ(shown(), std::pair(true, true));
  s.frame({s.finger(1, {-5, -1}, ended)});
  EXPECT_EQ(shown(), std::pair(false, false));
  EXPECT_FALSE(s.right->_baseObject->active_self());
}

TEST(Hide, OffKeepsGraphicsShown) {
  TouchScene s({.mode = 1});
  s.left->_baseObject->set_active(false);
  s.left->object().set_active(false);
  s.left->object().set_active(true);  // enabling shows them again
  EXPECT_TRUE(s.left->_baseObject->active_self());
  drag_and_release(s, 1, {-5, -1});
  EXPECT_TRUE(s.left->_baseObject->active_self());
  EXPECT_TRUE(s.left->_stickObject->active_self());
}

}  // namespace
}  // namespace uptilt::test
