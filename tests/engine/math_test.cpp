#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace uptilt {
namespace {

void expect_angles(Vec3 actual, Vec3 expected) {
  for (int i = 0; i < 3; ++i) {
    // Compare on the circle: 359.9999 and 0 are the same angle.
    float d = std::fabs(actual[i] - expected[i]);
    d = std::min(d, 360.0f - d);
    EXPECT_LT(d, 1e-3f) << "axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

TEST(Euler, RoundTripsWithinZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0},      {30, 0, 0},         {0, 45, 0},   {0, 0, 60},
                        {330, 90, 0},   {10, 200, 300},     {89, 10, 20}, {271, 359, 1},
                        {45, 135, 225}, {350, 0.5f, 359.5f}};
  for (Vec3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const Vec3 back = euler_from_quat(quat_from_euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    expect_angles(back, e);
  }
}

TEST(Euler, NegativeAnglesReadBackWrapped) {
  expect_angles(euler_from_quat(quat_from_euler({-30, -90, -10})), {330, 270, 350});
}

TEST(Euler, AppliedZThenXThenY) {
  // z first: the body's x axis rolls into y; then x pitches; then y turns the heading.
  const Quat q = quat_from_euler({90, 90, 90});
  const Quat manual =
      angle_axis(90, {0, 1, 0}) * angle_axis(90, {1, 0, 0}) * angle_axis(90, {0, 0, 1});
  const Vec3 v{0.3f, -0.2f, 0.9f};
  const Vec3 a = q * v, b = manual * v;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f);
  // z 90 turns the body's x axis into y, x 90 turns that into z, y 90 turns z into x.
  EXPECT_NEAR((q * Vec3{1, 0, 0}).x, 1.0f, 1e-5f);
  // A pitch of 90 is nose down: the forward axis ends pointing down.
  EXPECT_NEAR((quat_from_euler({90, 0, 0}) * Vec3{0, 0, 1}).y, -1.0f, 1e-5f);
}

TEST(Euler, HeadingCompositionAddsToY) {
  const float headings[] = {0, 30, 90, 180, 270, 355};
  const Vec3 tilts[] = {{10, 20, 30}, {330, 0, 0}, {5, 350, 15}, {80, 45, 2}};
  for (float h : headings)
    for (Vec3 t : tilts) {
      SCOPED_TRACE(testing::Message() << "h " << h << " tilt " << t.x << " " << t.y << " " << t.z);
      const Quat composed = quat_from_euler({0, h, 0}) * quat_from_euler(t);
      expect_angles(euler_from_quat(composed), {t.x, wrap_degrees(t.y + h), t.z});
    }
}

TEST(Euler, ForwardOfHeading) {
  const float headings[] = {0, 90, 180, 270, 33};
  for (float h : headings) {
    const Vec3 from_quat = quat_from_euler({0, h, 0}) * Vec3{0, 0, 1};
    const Vec3 closed = heading_forward(h);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(from_quat[i], closed[i], 1e-6f);
  }
  EXPECT_NEAR(heading_forward(90).x, 1.0f, 1e-6f);  // 90 faces +x
  EXPECT_NEAR(heading_forward(0).z, 1.0f, 1e-6f);   // 0 faces +z
}

TEST(Euler, GimbalLockKeepsTheRotation) {
  const Vec3 e{90, 40, 25};
  const Quat q = quat_from_euler(e);
  const Quat back = quat_from_euler(euler_from_quat(q));
  const Vec3 v{0.1f, 0.7f, -0.4f};
  const Vec3 a = q * v, b = back * v;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-3f);
}

TEST(Euler, WrapDegrees) {
  EXPECT_EQ(wrap_degrees(-1e-7f) < 360.0f, true);
  EXPECT_FLOAT_EQ(wrap_degrees(-90), 270);
  EXPECT_FLOAT_EQ(wrap_degrees(720), 0);
  EXPECT_FLOAT_EQ(wrap_degrees(365), 5);
  EXPECT_FALSE(std::signbit(wrap_degrees(-0.0f)));
}

}  // namespace
}  // namespace uptilt
