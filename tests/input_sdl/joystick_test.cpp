// The first joystick through SDL's virtual joystick API: raw axes as "joyaxis0" + n, plugged in
// and out while frames run.

#include <string>

#include "sdl_fixture.h"

namespace uptilt::test {
namespace {

// A joystick made by SDL itself; the handle moves its axes as a radio's sticks would.
class VirtualJoystick {
 public:
  explicit VirtualJoystick(int axes) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, 0, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    handle_ = SDL_JoystickOpen(index);
    EXPECT_NE(handle_, nullptr) << SDL_GetError();
    id_ = SDL_JoystickInstanceID(handle_);
  }
  ~VirtualJoystick() { unplug(); }
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;

  void set(int axis, Sint16 raw) { EXPECT_EQ(SDL_JoystickSetVirtualAxis(handle_, axis, raw), 0); }
  void unplug() {
    if (!handle_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
  }

 private:
  SDL_Joystick* handle_ = nullptr;
  SDL_JoystickID id_ = -1;
};

float raw_to_axis(int raw) {
  return static_cast<float>(raw) / 32767.0f;
}

using JoystickTest = SdlInputTest;

TEST_F(JoystickTest, EveryRawAxisReadsUnderItsOwnName) {
  // 22 axes: the two past "joyaxis020" have no name and must not shift the others.
  VirtualJoystick stick(22);
  frame();
  for (int i = 0; i < 22; ++i) stick.set(i, static_cast<Sint16>(1000 * (i + 1) - 11000));
  frame();
  ASSERT_TRUE(input.joystick_connected());
  for (int n = 1; n <= kJoystickAxisCount; ++n)
    EXPECT_FLOAT_EQ(input.axis(joystick_axis_name(n)), raw_to_axis(1000 * n - 11000))
        << joystick_axis_name(n);
  EXPECT_EQ(input.axis("joyaxis021"), 0);
  EXPECT_EQ(input.axis("joyaxis00"), 0);
}

struct RawCase {
  Sint16 raw;
  float value;
};

class AxisRange : public JoystickTest, public ::testing::WithParamInterface<RawCase> {};

INSTANTIATE_TEST_SUITE_P(Table, AxisRange,
                         ::testing::Values(RawCase{32767, 1.0f}, RawCase{-32768, -1.0f},
                                           RawCase{0, 0.0f}, RawCase{16384, 16384 / 32767.0f},
                                           RawCase{-1, -1 / 32767.0f}));

TEST_P(AxisRange, RawValueScalesIntoMinusOneToOne) {
  VirtualJoystick stick(4);
  stick.set(2, GetParam().raw);
  frame();
  EXPECT_FLOAT_EQ(input.axis("joyaxis03"), GetParam().value);
}

TEST_F(JoystickTest, PluggedInAndOutWhileFramesRun) {
  frame();
  EXPECT_FALSE(input.joystick_connected());
  EXPECT_EQ(input.axis("joyaxis01"), 0);

  auto first = std::make_unique<VirtualJoystick>(4);
  first->set(0, 16384);
  first->set(2, 32767);
  frame();
  EXPECT_TRUE(input.joystick_connected());
  EXPECT_FLOAT_EQ(input.axis("joyaxis01"), raw_to_axis(16384));
  EXPECT_FLOAT_EQ(input.axis("joyaxis03"), 1);

  first->unplug();
  frame();
  EXPECT_FALSE(backend().joystick_open());
  EXPECT_FALSE(input.joystick_connected());
  EXPECT_EQ(input.axis("joyaxis01"), 0) << "an unplugged stick reads rest";
  frame();

  // A smaller one: its own two axes, and nothing left over from the first one's third.
  VirtualJoystick second(2);
  second.set(1, -32768);
  frame();
  EXPECT_TRUE(input.joystick_connected());
  EXPECT_EQ(input.axis("joyaxis01"), 0);
  EXPECT_FLOAT_EQ(input.axis("joyaxis02"), -1);
  EXPECT_EQ(input.axis("joyaxis03"), 0);

  // A third one plugged in waits; when the open one goes, it takes over at once.
  VirtualJoystick third(3);
  third.set(0, 8000);
  frame();
  EXPECT_FLOAT_EQ(input.axis("joyaxis02"), -1) << "the first joystick stays the one read";
  second.unplug();
  frame();
  EXPECT_TRUE(input.joystick_connected());
  EXPECT_FLOAT_EQ(input.axis("joyaxis01"), raw_to_axis(8000));
  EXPECT_EQ(input.axis("joyaxis02"), 0);
  third.set(2, -16000);
  frame();
  EXPECT_FLOAT_EQ(input.axis("joyaxis03"), raw_to_axis(-16000));
}

TEST_F(JoystickTest, StickPresentAtStartIsReadFromTheFirstFrame) {
  VirtualJoystick stick(2);
  stick.set(1, 20000);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // a backend made later never sees them

  Input fresh;
  SdlInputBackend late;
  fresh.set_backend(&late);
  fresh.begin_frame(1.0f / 60.0f);
  EXPECT_TRUE(fresh.joystick_connected());
  EXPECT_FLOAT_EQ(fresh.axis("joyaxis02"), raw_to_axis(20000));
}

TEST_F(JoystickTest, QuietDeviceLeavesScriptedAxisAlone) {
  VirtualJoystick stick(4);
  frame();
  // The console holds an axis in a window too; the stick has not moved since.
  input.set_axis("joyaxis01", 0.75f);
  frame();
  frame();
  EXPECT_FLOAT_EQ(input.axis("joyaxis01"), 0.75f);
  stick.set(0, -32768);
  frame();
  EXPECT_FLOAT_EQ(input.axis("joyaxis01"), -1) << "a moved stick wins again";
}

}  // namespace
}  // namespace uptilt::test
