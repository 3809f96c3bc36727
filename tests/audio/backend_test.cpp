// The OpenAL backend rendered through the loopback device: voices follow their sources, distance
// and direction shape what the listener hears, and nothing sounds without a scene, a listener
// or volume.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis.h"
#include "audio_scene.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/engine/log.h"

namespace uptilt {
namespace {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerFrame = 735;  // kRate × kFrame
constexpr int kChannels = OpenAlAudioBackend::kChannels;

class Backend : public test::AudioScene {
 protected:
  Backend() { EXPECT_TRUE(backend.is_open()); }

  // Runs frames for `seconds` as the window loop does: engine, then mix, then the output.
  // Returns the interleaved stereo samples.
  std::vector<float> run(double seconds) {
    std::vector<float> out;
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int k = 0; k < n; ++k) {
      input.begin_frame(kFrame);
      engine.run_frame(kFrame);
      backend.mix(scene_off ? nullptr : engine.scene(), engine.listener_volume(), kFrame);
      const size_t at = out.size();
      out.resize(at + kFramesPerFrame * kChannels);
      backend.render(out.data() + at, kFramesPerFrame);
    }
    return out;
  }
  // The level heard after `settle` seconds, over whole loops of a clip of `loop_seconds` played
  // at `pitch`: a part of a loop would catch the motors' beats unevenly.
  double level(double settle = 0.1, float pitch = 1, double loop_seconds = 1) {
    run(settle);
    const double loop = loop_seconds / std::abs(pitch);
    const double loops = std::floor(std::max(loop, 1.0) / loop + 1e-9);
    const std::vector<float> heard = run(loops * loop + kFrame);
    const auto frames = static_cast<size_t>(loops * loop * kRate + 0.5);
    return test::rms(std::span(heard).first(frames * kChannels));
  }

  static AudioListener& listener_at(Scene& s, Vec3 position, float heading = 0) {
    GameObject& o = s.create("Ears");
    o.set_position(position);
    o.set_euler({0, heading, 0});
    return o.add<AudioListener>();
  }
  // One looping motor at `position`, heard from the origin facing +z.
  void load_motor(Vec3 position, bool spatial = true) {
    build = [this, position, spatial](Scene& s) {
      listener = &listener_at(s, {0, 0, 0});
      source = &add_source(s, "Motor", position, "motor_a", true);
      source->spatial = spatial;
    };
    load();
  }

  OpenAlAudioBackend backend{engine.log(), OpenAlAudioBackend::Output::loopback, kRate};
  bool scene_off = false;
  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

enum class Mute { null_scene, no_listener, listener_off, volume_zero };

class BackendMute : public Backend, public testing::WithParamInterface<Mute> {};

TEST_P(BackendMute, NothingIsHeard) {
  load_motor({0, 0, 1});
  EXPECT_GT(level(), 0.05);
  switch (GetParam()) {
    case Mute::null_scene:
      scene_off = true;
      break;
    case Mute::no_listener:
      scene().destroy(listener->object());
      break;
    case Mute::listener_off:
      listener->set_enabled(false);
      break;
    case Mute::volume_zero:
      engine.set_listener_volume(0);
      break;
  }
  run(0.1);  // gain changes glide over a few milliseconds
  EXPECT_EQ(test::peak(run(0.3)), 0.0);
  if (GetParam() == Mute::null_scene) {
    EXPECT_EQ(backend.voice_count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, BackendMute,
                         testing::Values(Mute::null_scene, Mute::no_listener, Mute::listener_off,
                                         Mute::volume_zero));

struct VoiceCase {
  float volume, pitch, listener_volume;
};

class BackendVoice : public Backend, public testing::WithParamInterface<VoiceCase> {};

TEST_P(BackendVoice, LevelFollowsVolumeAndPitchFollowsPitch) {
  load_motor({0, 0, 1});
  const double level0 = level();
  const double f0 = test::dominant_frequency(test::to_mono(run(0.5), kChannels), kRate, 50, 3000);

  const VoiceCase& c = GetParam();
  source->set_volume(c.volume);
  source->set_pitch(c.pitch);
  engine.set_listener_volume(c.listener_volume);
  EXPECT_NEAR(level(0.1, c.pitch) / level0, c.volume * c.listener_volume, 0.01);
  const std::vector<float> heard = test::to_mono(run(0.5), kChannels);
  EXPECT_NEAR(test::dominant_frequency(heard, kRate, 50, 3000) / f0, std::abs(c.pitch), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Audio, BackendVoice,
                         testing::Values(VoiceCase{0.5f, 1, 1}, VoiceCase{0.25f, 1, 1},
                                         VoiceCase{1, 1, 0.5f}, VoiceCase{0.5f, 0.7f, 1},
                                         VoiceCase{1, 1.75f, 1}, VoiceCase{1, 2.5f, 0.8f},
                                         VoiceCase{1, -1.2f, 1}));

class BackendDistance : public Backend, public testing::WithParamInterface<float> {};

// Full within the reference distance (the quad at its own FPV camera), then ∝ 1/d (the quad
// seen from the ground camera).
TEST_P(BackendDistance, FadesAsTheInverseDistanceBeyondTheReference) {
  load_motor({0, 0, 0.1f});
  const double near = level();
  source->object().set_position({0, 0, GetParam()});
  const double expected = std::min(1.0f, OpenAlAudioBackend::kReferenceDistance / GetParam());
  EXPECT_NEAR(level() / near, expected, 0.02 * expected);
}

INSTANTIATE_TEST_SUITE_P(Audio, BackendDistance, testing::Values(1.0f, 3.0f, 6.0f, 12.0f, 50.0f));

TEST_F(Backend, ANonSpatialSourceIsFullAndCentredAnywhere) {
  load_motor({0, 0, 0.1f});
  const double near = level();
  source->spatial = false;
  source->object().set_position({50, 0, 0});
  EXPECT_NEAR(level() / near, 1.0, 0.01);
  const std::vector<float> heard = run(0.25);
  EXPECT_NEAR(test::rms(test::channel(heard, kChannels, 0)),
              test::rms(test::channel(heard, kChannels, 1)), 1e-4);
}

struct PanCase {
  float heading;  // degrees of the listener; the source stands 2 m along world +x
  int louder;     // 0 left, 1 right, -1 neither
};

class BackendPan : public Backend, public testing::WithParamInterface<PanCase> {};

TEST_P(BackendPan, RightStaysOnTheRight) {
  load_motor({2, 0, 0});
  listener->object().set_euler({0, GetParam().heading, 0});
  run(0.1);
  const std::vector<float> heard = run(0.3);
  const double left = test::rms(test::channel(heard, kChannels, 0));
  const double right = test::rms(test::channel(heard, kChannels, 1));
  switch (GetParam().louder) {
    case 0:
      EXPECT_GT(left, 2 * right);
      break;
    case 1:
      EXPECT_GT(right, 2 * left);
      break;
    default:
      EXPECT_NEAR(left / right, 1.0, 0.02);
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, BackendPan,
                         testing::Values(PanCase{0, 1}, PanCase{90, -1}, PanCase{180, 0},
                                         PanCase{270, -1}));

TEST_F(Backend, AOneShotStopsItsSourceWhenPlayedOutAndALoopGoesOn) {
  AudioSource* beep = nullptr;
  build = [&](Scene& s) {
    listener_at(s, {0, 0, 0});
    source = &add_source(s, "Motor", {0, 0, 1}, "motor_a", true);
    beep = &add_source(s, "Beep", {0, 0, 1}, "beep", false);
  };
  load();
  run(0.1);
  EXPECT_TRUE(beep->playing());
  EXPECT_EQ(backend.voice_count(), 2);
  run(0.3);  // the beep is 0.18 s
  EXPECT_FALSE(beep->playing());
  run(3);
  EXPECT_TRUE(source->playing());
  EXPECT_EQ(backend.voice_count(), 1);
}

TEST_F(Backend, PlayingAgainRestartsTheClip) {
  build = [&](Scene& s) {
    listener_at(s, {0, 0, 0});
    source = &add_source(s, "Beep", {0, 0, 1}, "beep", false);
  };
  load();
  run(0.1);
  source->play();  // 0.1 s in: the beep now ends 0.28 s from its first start
  run(0.14);
  EXPECT_TRUE(source->playing());
  EXPECT_GT(test::rms(run(0.02)), 0.05) << "silent where the restarted beep sounds";
  run(0.1);
  EXPECT_FALSE(source->playing());
  EXPECT_EQ(test::peak(run(0.1)), 0.0);
}

TEST_F(Backend, StoppedOrSwitchedOffSourcesFallSilentAndFreeTheirVoice) {
  AudioSource* other = nullptr;
  build = [&](Scene& s) {
    listener_at(s, {0, 0, 0});
    source = &add_source(s, "Motor", {0, 0, 1}, "motor_a", true);
    other = &add_source(s, "Air", {0, 0, 1}, "airflow", true);
  };
  load();
  run(0.1);
  EXPECT_EQ(backend.voice_count(), 2);
  source->stop();
  other->object().set_active(false);
  run(0.1);
  EXPECT_EQ(backend.voice_count(), 0);
  EXPECT_EQ(test::peak(run(0.2)), 0.0);
  other->object().set_active(true);  // play_on_awake
  EXPECT_GT(level(0.1), 0.01);
}

TEST_F(Backend, VoicesRunOutWithoutHarm) {
  build = [&](Scene& s) {
    listener_at(s, {0, 0, 0});
    for (int k = 0; k < OpenAlAudioBackend::kMaxVoices + 8; ++k)
      add_source(s, "Motor", {0, 0, 1}, "motor_a", true).set_volume(0.02f);
  };
  load();
  run(0.1);
  EXPECT_EQ(backend.voice_count(), OpenAlAudioBackend::kMaxVoices);
}

TEST_F(Backend, AnUnknownClipIsSilentAndReportedOnce) {
  build = [&](Scene& s) {
    listener_at(s, {0, 0, 0});
    add_source(s, "Speaker", {0, 0, 1}, "no_such_clip", true);
  };
  load();
  engine.log().take_lines();
  EXPECT_EQ(test::peak(run(0.3)), 0.0);
  EXPECT_EQ(backend.voice_count(), 0);
  const std::vector<std::string> lines = engine.log().take_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no_such_clip"), std::string::npos);
}

TEST_F(Backend, ANewSceneStartsFromSilence) {
  load_motor({0, 0, 1});
  run(0.1);
  build = [](Scene& s) { listener_at(s, {0, 0, 0}); };
  load();
  run(0.1);
  EXPECT_EQ(backend.voice_count(), 0);
  EXPECT_EQ(test::peak(run(0.2)), 0.0);
}

// A machine without sound: OpenAL finds no output. Run in a fresh process, since OpenAL reads
// its driver list once.
TEST(BackendWithoutDevice, FallsBackToSilenceWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
        Log log;
        OpenAlAudioBackend backend(log);
        const size_t lines = log.take_lines().size();
        backend.mix(nullptr, 1, kFrame);
        std::vector<float> out(64 * kChannels, 1.0f);
        backend.render(out.data(), 64);
        const bool silent = test::peak(out) == 0.0;
        std::exit(!backend.is_open() && lines == 1 && silent ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace uptilt
