#include "platform/input/input_tape.h"

#include <gtest/gtest.h>

#include <functional>

namespace uptilt {
namespace {

// What a component can read of a frame, to compare two inputs by.
std::string frame_picture(const Input& in) {
  std::string s;
  for (const char* a : {"Horizontal", "Vertical", "LeftHorizontal", "RightVertical",
                        "RightHorizontal", "joyaxis02", "joyaxis05"})
    s += std::to_string(in.axis(a)) + ",";
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    s += in.key(key) ? 'h' : '.';
    s += in.key_down(key) ? 'd' : '.';
    s += in.key_up(key) ? 'u' : '.';
  }
  s += std::to_string(in.pointer_position().x) + "/" + std::to_string(in.pointer_position().y);
  s += in.pointer_button_down() ? "B" : "b";
  s += in.joystick_connected() ? "J" : "j";
  for (const Touch& t : in.touches()) s += "t" + std::to_string(t.finger_id);
  return s;
}

struct Recorder final : InputObserver {
  std::vector<InputFrame> frames;
  void device_frame(const Input& in, float dt) override {
    frames.push_back(InputTape::capture_frame(in, dt));
  }
};

// A script of device writes before frame k.
void script(Input& in, int k) {
  if (k == 2) in.set_key(Key::w, true);
  if (k == 9) in.set_key(Key::d, true);
  if (k == 12) in.tap(Key::l);
  if (k == 13) in.tap(Key::l);
  if (k == 15) in.set_axis("joyaxis02", 0.75f);
  if (k == 18) in.set_joystick_connected(true);
  if (k == 20) in.set_key(Key::w, false);
  if (k == 22) in.push_touch({3, {10, 20}, TouchPhase::began});
  if (k == 24) in.set_pointer_button(true);
  if (k == 25) in.set_axis("Horizontal", -0.25f);
  if (k == 28) in.release_axis("Horizontal");
  if (k == 30) in.set_pointer({5, 6});
  if (k == 31) in.release_axis("joyaxis02");
}

TEST(InputTape, PlayedBackFromTheSameStartEveryFrameReadsAsRecorded) {
  Input live;
  // Some history before the recording starts: a held key, a smoothed axis under way.
  live.set_key(Key::up, true);
  for (int k = 0; k < 5; ++k) live.begin_frame(1.0f / 60);
  const InputState start = InputTape::capture_state(live);
  Recorder recorder;
  live.set_observer(&recorder);
  std::vector<std::string> seen;
  for (int k = 0; k < 40; ++k) {
    script(live, k);
    live.begin_frame(k % 7 == 0 ? 0.03f : 1.0f / 60);
    seen.push_back(frame_picture(live));
  }

  Input replayed;
  replayed.set_axis("stale", 1);  // state of its own that the start state must replace
  replayed.begin_frame(0.1f);
  InputTape::restore_state(replayed, start);
  EXPECT_EQ(InputTape::capture_state(replayed), start);
  TapeBackend tape(&recorder.frames);
  replayed.set_backend(&tape);
  for (int k = 0; k < 40; ++k) {
    replayed.begin_frame(recorder.frames[static_cast<size_t>(k)].dt);
    ASSERT_EQ(frame_picture(replayed), seen[static_cast<size_t>(k)]) << "frame " << k;
  }
  EXPECT_TRUE(tape.finished());
  replayed.begin_frame(1.0f / 60);
  EXPECT_FALSE(replayed.key_down(Key::l)) << "past the end: no taps";
}

}  // namespace
}  // namespace uptilt
