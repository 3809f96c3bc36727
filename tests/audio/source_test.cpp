// The state of a source: volume and pitch limits, play after a delay in unscaled time, and what
// an inactive source refuses.

#include <gtest/gtest.h>

#include "audio_scene.h"
#include "component_fields.h"

namespace uptilt {
namespace {

constexpr float kFrame = 0.25f;  // s, exact in binary

class SourceState : public test::AudioScene {
 protected:
  SourceState() {
    build = [this](Scene& s) {
      source = &add_source(s, "Speaker", {0, 0, 0}, "beep", false);
      source->play_on_awake = false;
    };
    load();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.run_frame(kFrame);
  }
  AudioSource* source = nullptr;
};

struct LimitCase {
  float given, volume, pitch;
};

class SourceLimits : public SourceState, public testing::WithParamInterface<LimitCase> {};

TEST_P(SourceLimits, VolumeAndPitchStayInRangeBySetterAndInspector) {
  const LimitCase& c = GetParam();
  source->set_volume(c.given);
  source->set_pitch(c.given);
  EXPECT_EQ(source->volume(), c.volume);
  EXPECT_EQ(source->pitch(), c.pitch);

  source->set_volume(0.3f);
  source->set_pitch(0.3f);
  // Through the inspector, as the console's setfield writes them.
  test::FieldWriter<float> volume("volume", c.given), pitch("pitch", c.given);
  source->inspect(volume);
  source->inspect(pitch);
  EXPECT_TRUE(volume.found && pitch.found);
  EXPECT_EQ(source->volume(), c.volume);
  EXPECT_EQ(source->pitch(), c.pitch);
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceLimits,
                         testing::Values(LimitCase{-5, 0, -3}, LimitCase{-0.5f, 0, -0.5f},
                                         LimitCase{0, 0, 0}, LimitCase{0.7f, 0.7f, 0.7f},
                                         LimitCase{1.5f, 1, 1.5f}, LimitCase{4, 1, 3}));

struct DelayCase {
  float seconds;
  int frames_silent;  // frames after the call before the clip starts
  bool paused;        // time scale 0
};

class SourceDelay : public SourceState, public testing::WithParamInterface<DelayCase> {};

TEST_P(SourceDelay, StartsOnceAfterTheDelayInUnscaledTime) {
  // Paused time must not hold a delayed start back: the delay counts real time.
  engine.time().set_time_scale(GetParam().paused ? 0.0f : 1.0f);
  source->play();
  const uint32_t before = source->play_serial();
  source->play_delayed(GetParam().seconds);
  EXPECT_FALSE(source->playing()) << "a delayed play stops the clip meanwhile";
  for (int k = 0; k < GetParam().frames_silent; ++k) {
    EXPECT_FALSE(source->playing()) << "frame " << k;
    frames(1);
  }
  EXPECT_TRUE(source->playing());
  EXPECT_EQ(source->play_serial(), before + 1);
  frames(4);
  EXPECT_EQ(source->play_serial(), before + 1) << "started twice";
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceDelay,
                         testing::Values(DelayCase{-1, 1, false}, DelayCase{0, 1, false},
                                         DelayCase{0.25f, 1, false}, DelayCase{0.3f, 2, false},
                                         DelayCase{0.3f, 2, true}, DelayCase{0.75f, 3, false},
                                         DelayCase{1, 4, true}));

TEST_F(SourceState, PlayAndStopCancelAPendingDelay) {
  source->play_delayed(0.5f);
  source->play();
  const uint32_t serial = source->play_serial();
  frames(4);
  EXPECT_TRUE(source->playing());
  EXPECT_EQ(source->play_serial(), serial) << "the cancelled delay still fired";

  source->play_delayed(0.5f);
  source->stop();
  frames(4);
  EXPECT_FALSE(source->playing());
}

TEST_F(SourceState, EveryPlayIsANewStart) {
  source->play();
  const uint32_t first = source->play_serial();
  source->play();
  EXPECT_TRUE(source->playing());
  EXPECT_EQ(source->play_serial(), first + 1);
}

TEST_F(SourceState, AnInactiveSourceRefusesToPlayAndStopsWhenSwitchedOff) {
  source->play();
  source->object().set_active(false);
  EXPECT_FALSE(source->playing());
  source->play();
  source->play_delayed(0);
  frames(2);
  EXPECT_FALSE(source->playing());

  source->object().set_active(true);
  EXPECT_FALSE(source->playing()) << "play_on_awake is off";
  source->play_on_awake = true;
  source->set_enabled(false);
  source->set_enabled(true);
  EXPECT_TRUE(source->playing());
}

}  // namespace
}  // namespace uptilt
