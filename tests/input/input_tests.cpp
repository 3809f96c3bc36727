#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.h"

namespace uptilt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) input.begin_frame(kFrame);
  }
  Input input;
};

TEST(KeyNames, EveryKeyReadsBackUnderItsConsoleName) {
  for (int i = 0; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(key_from_name(key_name(k)), k) << key_name(k);
  }
  EXPECT_EQ(key_from_name("return"), Key::return_key);
  EXPECT_EQ(key_from_name("enter"), Key::keypad_enter);
  EXPECT_EQ(key_from_name("0"), Key::digit0);
  EXPECT_EQ(key_from_name("f12"), Key::f12);
  EXPECT_EQ(key_from_name("right"), Key::right);
  EXPECT_FALSE(key_from_name("f13"));
  EXPECT_FALSE(key_from_name(""));
}

TEST_F(InputTest, HeldKeyIsPressedInExactlyOneFrame) {
  input.set_key(Key::r, true);
  EXPECT_FALSE(input.key(Key::r)) << "seen before the next frame";
  frames(1);
  EXPECT_TRUE(input.key(Key::r));
  EXPECT_TRUE(input.key_down(Key::r));
  frames(1);
  EXPECT_TRUE(input.key(Key::r));
  EXPECT_FALSE(input.key_down(Key::r));
  input.set_key(Key::r, false);
  frames(1);
  EXPECT_FALSE(input.key(Key::r));
  EXPECT_TRUE(input.key_up(Key::r));
  frames(1);
  EXPECT_FALSE(input.key_up(Key::r));
  EXPECT_FALSE(input.key_down(Key::c)) << "other keys untouched";
}

TEST_F(InputTest, TapPressesForOneFrameThenReleases) {
  input.tap(Key::escape);
  frames(1);
  EXPECT_TRUE(input.key(Key::escape));
  EXPECT_TRUE(input.key_down(Key::escape));
  frames(1);
  EXPECT_FALSE(input.key(Key::escape));
  EXPECT_TRUE(input.key_up(Key::escape));

  // Taps in consecutive frames are two presses.
  input.tap(Key::p);
  frames(1);
  input.tap(Key::p);
  frames(1);
  EXPECT_TRUE(input.key_down(Key::p));
}

TEST_F(InputTest, PointerButtonEdgesAndOneFrameTouches) {
  input.set_pointer({100, 50});
  input.set_pointer_button(true);
  input.push_touch({7, {10, 20}, TouchPhase::began});
  frames(1);
  EXPECT_EQ(input.pointer_position(), Vec2(100, 50));
  EXPECT_TRUE(input.pointer_button_down());
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].finger_id, 7);
  frames(1);
  EXPECT_TRUE(input.pointer_button());
  EXPECT_FALSE(input.pointer_button_down());
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputTest, GyroReadsZeroUntilSwitchedOn) {
  input.set_gyro({0.5f, -1, 2});
  frames(1);
  EXPECT_EQ(input.gyro_rate(), Vec3(0));
  input.set_gyro_enabled(true);
  EXPECT_EQ(input.gyro_rate(), Vec3(0.5f, -1, 2));
}

// Each keyboard axis with one of its positive keys, one negative key, and a key it ignores.
struct AxisBinding {
  const char* axis;
  Key positive;
  Key negative;
  Key unrelated;
};

class KeyboardAxisTest : public InputTest, public ::testing::WithParamInterface<AxisBinding> {};

TEST_P(KeyboardAxisTest, SmoothsTowardsKeysAndSnapsThroughZero) {
  const AxisBinding& b = GetParam();
  input.set_key(b.unrelated, true);
  frames(5);
  EXPECT_EQ(input.axis(b.axis), 0) << "reacts to a key it is not bound to";

  input.set_key(b.positive, true);
  frames(1);
  EXPECT_FLOAT_EQ(input.axis(b.axis), 3 * kFrame);
  frames(18);
  EXPECT_LT(input.axis(b.axis), 1) << "full after 1/3 s, not before";
  frames(2);
  EXPECT_EQ(input.axis(b.axis), 1);

  // Reversing starts from zero, not from +1.
  input.set_key(b.positive, false);
  input.set_key(b.negative, true);
  frames(1);
  EXPECT_FLOAT_EQ(input.axis(b.axis), -3 * kFrame);

  // Let go: back to rest at the same rate.
  frames(30);
  input.set_key(b.negative, false);
  frames(10);
  EXPECT_NEAR(input.axis(b.axis), -0.5f, 1e-5f);
  frames(11);
  EXPECT_EQ(input.axis(b.axis), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bindings, KeyboardAxisTest,
    ::testing::Values(AxisBinding{"Horizontal", Key::d, Key::left, Key::w},
                      AxisBinding{"Horizontal", Key::right, Key::a, Key::up},
                      AxisBinding{"Vertical", Key::w, Key::down, Key::d},
                      AxisBinding{"Vertical", Key::up, Key::s, Key::right},
                      AxisBinding{"LeftHorizontal", Key::d, Key::a, Key::right},
                      AxisBinding{"RightVertical", Key::up, Key::down, Key::w},
                      AxisBinding{"RightHorizontal", Key::right, Key::left, Key::d}));

TEST_F(InputTest, HeldAxisWinsOverKeysUntilReleased) {
  input.set_key(Key::d, true);
  input.set_axis("Horizontal", -0.25f);
  frames(30);
  EXPECT_EQ(input.axis("Horizontal"), -0.25f);
  input.release_axis("Horizontal");
  frames(1);
  EXPECT_EQ(input.axis("Horizontal"), 1) << "the keys kept driving it meanwhile";
}

TEST_F(InputTest, ControllerAxesReadZeroWhileUnplugged) {
  input.set_axis(joystick_axis_name(12), 0.75f);
  EXPECT_EQ(joystick_axis_name(12), "joyaxis012");
  frames(1);
  EXPECT_EQ(input.axis("joyaxis012"), 0);
  input.set_joystick_connected(true);
  frames(1);
  EXPECT_EQ(input.axis("joyaxis012"), 0.75f);
  EXPECT_EQ(input.axis("joyaxis01"), 0) << "an axis never written";
  EXPECT_EQ(input.axis("NoSuchAxis"), 0);
  input.set_joystick_connected(false);
  frames(1);
  EXPECT_EQ(input.axis("joyaxis012"), 0);
}

// Axes that remember their lookup read what their names read, whether the name was held
// before or after the first read, keyboard or controller, in this Input or another.
TEST_F(InputTest, RememberedAxesReadWhatTheirNamesRead) {
  const Input::AxisName joystick(joystick_axis_name(3));
  const Input::AxisName keyboard("LeftHorizontal");
  const Input::AxisName unknown("NoSuchAxis");
  input.set_joystick_connected(true);
  input.set_key(Key::d, true);
  frames(1);
  EXPECT_EQ(input.axis(joystick), 0) << "not held yet";
  EXPECT_EQ(input.axis(keyboard), input.axis("LeftHorizontal"));
  EXPECT_GT(input.axis(keyboard), 0);
  EXPECT_EQ(input.axis(unknown), 0);

  input.set_axis(joystick_axis_name(3), 0.5f);
  input.set_axis("LeftHorizontal", -0.25f);
  EXPECT_EQ(input.axis(joystick), 0) << "held from the next frame on";
  frames(1);
  EXPECT_EQ(input.axis(joystick), 0.5f);
  EXPECT_EQ(input.axis(keyboard), -0.25f);
  input.set_joystick_connected(false);
  input.release_axis("LeftHorizontal");
  frames(1);
  EXPECT_EQ(input.axis(joystick), 0) << "unplugged";
  EXPECT_EQ(input.axis(keyboard), input.axis("LeftHorizontal"));
  EXPECT_GT(input.axis(keyboard), 0) << "the keys again";

  Input other;
  other.set_axis(joystick_axis_name(3), -1);
  other.set_joystick_connected(true);
  other.begin_frame(kFrame);
  EXPECT_EQ(other.axis(joystick), -1);
  EXPECT_EQ(other.axis(keyboard), 0);
  EXPECT_EQ(input.axis(joystick), 0);
}

}  // namespace
}  // namespace uptilt
