#include "replay/recording.h"

#include <gtest/gtest.h>

namespace uptilt::replay {
namespace {

// A small recording that uses every part of the format.
Recording sample() {
  Recording r;
  r.scene = 12;
  r.screen_width = 1280;
  r.screen_height = 720;
  r.clock.time = 12.345678901;
  r.clock.fixed_time = 12.34;
  r.clock.frame_count = 741;
  r.random = {1, 2, 3, 0xFFFFFFFFu};
  r.canvas_alpha = 0.5f;
  r.prefs = {{"keyboardinput", 2}, {"laps", 3}, {"race", 1}, {"random_seed", -5}};
  r.input.keyboard_values = {0.25f, 0, 0, -1, 0};
  r.input.frame_axes = {{"Horizontal", 0.5f, true}};
  r.input.device.axes = {{"Horizontal", 0.5f, true}};
  r.input.frame_keys.set(3);
  for (int i = 0; i < 50; ++i) {
    InputFrame f;
    f.dt = i == 20 ? 0.021f : 1.0f / 60.0f;
    if (i > 10) f.keys.set(22);
    if (i == 15) f.taps.set(11);
    f.pointer = {static_cast<float>(i / 10), 3};
    f.button = i > 30 && i < 35;
    f.joystick = i > 40;
    if (i == 5) f.touches = {{7, {100, 200}, TouchPhase::began}};
    f.axes = {{"Horizontal", 0.5f, true}};
    if (i > 25) f.axes.push_back({"joyaxis02", i * 0.01f, i < 45});
    // Controller counts, written as changes; then -1 and +1, the ends of the range.
    if (i > 30)
      f.axes.push_back({"joyaxis05",
                        i < 48 ? (i * 731 % 65535 - 32767) / 32767.0f : (i == 48 ? -1.0f : 1.0f),
                        true});
    r.frames.push_back(f);
    LiveValues live;
    live.fill(kAbsent);
    live[2] = i < 40 ? 1 : 0;
    r.live.push_back(live);
  }
  for (int i = 0; i < 40; ++i)
    r.steps.push_back({{i * 0.1f, 1, -2}, glm::normalize(Quat(1, 0.1f * i, 0, 0))});
  r.race = {90, 120, 0.6f, 3};
  return r;
}

TEST(Recording, EncodedAndDecodedItIsTheSameRecording) {
  const Recording r = sample();
  Recording back;
  std::string error;
  ASSERT_TRUE(decode_recording(encode_recording(r), back, error)) << error;
  EXPECT_EQ(back, r);
  EXPECT_EQ(back.pref("laps"), 3);
  EXPECT_EQ(back.pref("missing"), std::nullopt);
}

TEST(Recording, EveryTruncationIsRefused) {
  const std::string bytes = encode_recording(sample());
  for (size_t n = 0; n < bytes.size(); ++n) {
    Recording out;
    std::string error;
    EXPECT_FALSE(decode_recording(std::string_view(bytes).substr(0, n), out, error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Recording, EveryChangedByteIsRefused) {
  const std::string bytes = encode_recording(sample());
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string bad = bytes;
    bad[n] = static_cast<char>(bad[n] ^ 0x5A);
    Recording out;
    std::string error;
    EXPECT_FALSE(decode_recording(bad, out, error)) << n;
  }
}

TEST(Recording, ANewerVersionIsNamedAsSuch) {
  std::string bytes = encode_recording(sample());
  bytes[14] = static_cast<char>(kRecordingVersion + 1);  // the version after the magic line
  Recording out;
  std::string error;
  EXPECT_FALSE(decode_recording(bytes, out, error));
  EXPECT_NE(error.find("newer version"), std::string::npos) << error;
}

TEST(Recording, AStillStickCostsAboutAByteAFrame) {
  Recording r;
  InputFrame still;
  still.dt = 1.0f / 60.0f;
  r.frames.assign(1000, still);
  r.live.assign(1000, LiveValues{});
  std::string body;
  write_body(r, false, body);
  EXPECT_LT(body.size(), 1200u);
}

}  // namespace
}  // namespace uptilt::replay
