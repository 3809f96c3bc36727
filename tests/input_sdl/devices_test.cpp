// Keyboard, pointer and fingers through pushed SDL events, as the window loop hands them over.

#include <vector>

#include "sdl_fixture.h"

namespace uptilt::test {
namespace {

void push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void push_key(SDL_Keycode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = code;
  push(e);
}

void push_button(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  push(e);
}

void push_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  push(e);
}

void push_finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  push(e);
}

void push_focus_lost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
}

std::vector<Touch> touches(const Input& input) {
  return {input.touches().begin(), input.touches().end()};
}

void expect_touch(const Touch& t, int32_t id, Vec2 at, TouchPhase phase) {
  EXPECT_EQ(t.finger_id, id);
  EXPECT_EQ(t.position, at);
  EXPECT_EQ(t.phase, phase);
}

// ---- Keyboard ----

struct KeyCase {
  SDL_Keycode code;
  Key key;
};

class KeyMapping : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

INSTANTIATE_TEST_SUITE_P(
    Table, KeyMapping,
    ::testing::Values(KeyCase{SDLK_a, Key::a}, KeyCase{SDLK_w, Key::w}, KeyCase{SDLK_z, Key::z},
                      KeyCase{SDLK_0, Key::digit0}, KeyCase{SDLK_9, Key::digit9},
                      KeyCase{SDLK_SPACE, Key::space}, KeyCase{SDLK_ESCAPE, Key::escape},
                      KeyCase{SDLK_RETURN, Key::return_key},
                      KeyCase{SDLK_KP_ENTER, Key::keypad_enter}, KeyCase{SDLK_F1, Key::f1},
                      KeyCase{SDLK_F7, Key::f7}, KeyCase{SDLK_F12, Key::f12},
                      KeyCase{SDLK_UP, Key::up}, KeyCase{SDLK_DOWN, Key::down},
                      KeyCase{SDLK_LEFT, Key::left}, KeyCase{SDLK_RIGHT, Key::right}));

TEST_P(KeyMapping, HeldPressedAndReleasedAsTheGameKey) {
  const Key k = GetParam().key;
  push_key(GetParam().code, true);
  frame();
  for (int i = 0; i < kKeyCount; ++i)
    EXPECT_EQ(input.key(static_cast<Key>(i)), static_cast<Key>(i) == k) << key_name(Key(i));
  EXPECT_TRUE(input.key_down(k));
  push_key(GetParam().code, true, true);  // auto-repeat is not a new press
  frame();
  EXPECT_TRUE(input.key(k));
  EXPECT_FALSE(input.key_down(k));
  push_key(GetParam().code, false);
  frame();
  EXPECT_FALSE(input.key(k));
  EXPECT_TRUE(input.key_up(k));
}

TEST_F(SdlInputTest, KeysTheGameDoesNotKnowChangeNothing) {
  for (SDL_Keycode code : {SDLK_LSHIFT, SDLK_KP_1, SDLK_F13, SDLK_TAB, SDLK_BACKSPACE})
    push_key(code, true);
  frame();
  for (int i = 0; i < kKeyCount; ++i) EXPECT_FALSE(input.key(static_cast<Key>(i)));
}

TEST_F(SdlInputTest, PressAndReleaseBetweenTwoFramesIsNotLost) {
  push_key(SDLK_r, true);
  push_key(SDLK_r, false);
  frame();
  EXPECT_TRUE(input.key_down(Key::r));
  frame();
  EXPECT_FALSE(input.key(Key::r));
  EXPECT_TRUE(input.key_up(Key::r));
  // Pressed again before the next frame: simply held.
  push_key(SDLK_r, true);
  push_key(SDLK_r, false);
  push_key(SDLK_r, true);
  frame();
  frame();
  EXPECT_TRUE(input.key(Key::r));
}

TEST_F(SdlInputTest, FocusLostReleasesKeysButtonAndFinger) {
  push_key(SDLK_w, true);
  push_button(10, 10, true);
  frame();
  frame();
  ASSERT_TRUE(input.key(Key::w));
  push_focus_lost();
  frame();
  EXPECT_FALSE(input.key(Key::w));
  EXPECT_FALSE(input.pointer_button());
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
  frame();
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, QuietDevicesLeaveScriptedStateAlone) {
  input.set_key(Key::w, true);
  input.set_pointer({5, 6});
  frame();
  frame();
  EXPECT_TRUE(input.key(Key::w));
  EXPECT_EQ(input.pointer_position(), Vec2(5, 6));
}

// ---- Pointer and the mouse as a finger ----

struct SurfaceCase {
  int window_w, window_h, drawable_w, drawable_h;
  int x, y;
  Vec2 pixels;
};

class PointerMapping : public SdlInputTest, public ::testing::WithParamInterface<SurfaceCase> {};

INSTANTIATE_TEST_SUITE_P(Table, PointerMapping,
                         ::testing::Values(SurfaceCase{1280, 720, 1280, 720, 0, 0, {0, 720}},
                                           SurfaceCase{1280, 720, 1280, 720, 100, 700, {100, 20}},
                                           // High-density display: two pixels per unit.
                                           SurfaceCase{640, 360, 1280, 720, 10, 20, {20, 680}},
                                           SurfaceCase{800, 600, 800, 600, 799, 599, {799, 1}}));

TEST_P(PointerMapping, PixelsFromTheBottomLeft) {
  const SurfaceCase& c = GetParam();
  backend().set_surface(c.window_w, c.window_h, c.drawable_w, c.drawable_h);
  push_motion(c.x, c.y);
  frame();
  EXPECT_EQ(input.pointer_position(), c.pixels);
}

TEST_F(SdlInputTest, MouseStandsInForOneFingerWhileTheLeftButtonIsHeld) {
  push_motion(100, 100);
  frame();
  EXPECT_TRUE(input.touches().empty()) << "no finger without the button";

  push_button(100, 100, true);
  frame();
  EXPECT_TRUE(input.pointer_button());
  EXPECT_TRUE(input.pointer_button_down());
  auto t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  expect_touch(t[0], SdlInputBackend::kMouseFingerId, {100, 620}, TouchPhase::began);

  frame();
  t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  expect_touch(t[0], SdlInputBackend::kMouseFingerId, {100, 620}, TouchPhase::stationary);

  push_motion(140, 90);
  push_motion(150, 80);
  frame();
  t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  expect_touch(t[0], SdlInputBackend::kMouseFingerId, {150, 640}, TouchPhase::moved);
  EXPECT_EQ(input.pointer_position(), Vec2(150, 640));

  push_button(160, 80, false);
  frame();
  EXPECT_TRUE(input.pointer_button_up());
  t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  expect_touch(t[0], SdlInputBackend::kMouseFingerId, {160, 640}, TouchPhase::ended);
  frame();
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, ClickBetweenTwoFramesBeginsThenEnds) {
  push_button(20, 700, true);
  push_button(20, 700, false);
  frame();
  EXPECT_TRUE(input.pointer_button_down());
  auto t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  expect_touch(t[0], SdlInputBackend::kMouseFingerId, {20, 20}, TouchPhase::began);
  frame();
  EXPECT_TRUE(input.pointer_button_up());
  t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::ended);
  frame();
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, OtherButtonsAndMadeUpEventsAreNoFinger) {
  push_button(10, 10, true, SDL_BUTTON_RIGHT);
  frame();
  EXPECT_FALSE(input.pointer_button());
  EXPECT_TRUE(input.touches().empty());
  // SDL's fingers made from the mouse would double the mouse finger.
  push_finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  frame();
  EXPECT_TRUE(input.touches().empty());
  push_button(10, 10, true);
  frame();
  ASSERT_EQ(input.touches().size(), 1u) << "the mouse is still the finger";
  push_button(10, 10, false);
  frame();
  frame();
  // SDL's mouse events made from a touch move the pointer but are no finger of their own.
  push_button(10, 10, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  frame();
  EXPECT_TRUE(input.pointer_button());
  EXPECT_TRUE(input.touches().empty());
}

// ---- Touch screen ----

TEST_F(SdlInputTest, FingersGetSmallIdsAndPhasesPerFrame) {
  push_finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
  push_finger(SDL_FINGERDOWN, 7002, 0.75f, 0.25f);
  frame();
  auto t = touches(input);
  ASSERT_EQ(t.size(), 2u);
  expect_touch(t[0], 0, {320, 360}, TouchPhase::began);
  expect_touch(t[1], 1, {960, 540}, TouchPhase::began);

  push_finger(SDL_FINGERMOTION, 7002, 0.5f, 0.5f);
  push_finger(SDL_FINGERUP, 7001, 0.25f, 0.5f);
  frame();
  t = touches(input);
  ASSERT_EQ(t.size(), 2u);
  expect_touch(t[0], 0, {320, 360}, TouchPhase::ended);
  expect_touch(t[1], 1, {640, 360}, TouchPhase::moved);

  // The freed id is the next finger's.
  push_finger(SDL_FINGERDOWN, 7003, 0, 1);
  frame();
  t = touches(input);
  ASSERT_EQ(t.size(), 2u);
  expect_touch(t[0], 1, {640, 360}, TouchPhase::stationary);
  expect_touch(t[1], 0, {0, 0}, TouchPhase::began);

  // With a touch screen the mouse is a pointer only.
  push_button(5, 5, true);
  frame();
  EXPECT_TRUE(input.pointer_button());
  EXPECT_EQ(input.touches().size(), 2u);
}

TEST_F(SdlInputTest, TapBetweenTwoFramesBeginsThenEnds) {
  push_finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  push_finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  frame();
  auto t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::began);
  frame();
  t = touches(input);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::ended);
  frame();
  EXPECT_TRUE(input.touches().empty());
}

}  // namespace
}  // namespace uptilt::test
