// The quad's sound in the real meadow scene, flown with the keyboard and rendered through the
// OpenAL loopback device: louder and higher at full throttle than at idle, fading with distance
// from the ground camera, silent in pause and as loud as the sound volume after it. Writes idle.wav
// and full_throttle.wav into the test's temporary folder, and into $UPTILT_SOUND_DIR when set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "analysis.h"
#include "app/components.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/audio/synth/clips.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "wav.h"

namespace uptilt {
namespace {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;  // the window loop's frame
constexpr int kFramesPerFrame = 735;
constexpr int kChannels = OpenAlAudioBackend::kChannels;
constexpr int kMeadow = 8;

class QuadSound : public testing::Test {
 protected:
  QuadSound() {
    prefs.write("keyboardinput", 2);
    install_physics(engine);
    register_components(registry);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader.build(e, index, why); });
    std::string error;
    EXPECT_TRUE(engine.load_now(kMeadow, &error)) << error;
    EXPECT_TRUE(backend.is_open());
  }

  GameObject& object(const char* name) const {
    GameObject* o = engine.scene()->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  AudioSource& motor(size_t k) const { return *audio_sources(object("qav250")).at(k); }

  // The first enabled listener is the one heard: this makes it the one on `camera`.
  void listen_at(const char* camera) {
    for (GameObject* o : engine.scene()->objects())
      if (auto* l = o->get<AudioListener>()) l->set_enabled(o->name() == camera);
  }

  // Frames as the window loop runs them; returns the stereo samples of `seconds`.
  std::vector<float> fly(double seconds) {
    std::vector<float> out;
    for (int k = 0; k < static_cast<int>(seconds / kFrame + 0.5); ++k) frame(out);
    return out;
  }
  void frame(std::vector<float>& out) {
    input.begin_frame(kFrame);
    engine.run_frame(kFrame);
    backend.mix(engine.scene(), engine.listener_volume(), kFrame);
    const size_t at = out.size();
    out.resize(at + kFramesPerFrame * kChannels);
    backend.render(out.data() + at, kFramesPerFrame);
  }
  // Holds W (+0.02 throttle a step) until the first motor's pitch, 0.7 + throttle with the
  // sticks centred, reaches `pitch`; W stays held when `keep_holding`.
  void throttle_to(float pitch, bool keep_holding = false) {
    std::vector<float> ignored;
    input.set_key(Key::w, true);
    for (int k = 0; k < 600 && motor(0).pitch() < pitch; ++k) frame(ignored);
    input.set_key(Key::w, keep_holding);
  }

  // How far `heard` (Hz) lies from the nearest fundamental the two motor pairs play now.
  double off_motor_pitch(double heard) const {
    double best = 1e9;
    for (const auto& [voice, k] : {std::pair{synth::kMotorA, 0}, std::pair{synth::kMotorB, 1}})
      for (double f : {voice.fundamental_hz, voice.fundamental_hz + voice.beat_hz})
        best = std::min(best, std::abs(heard / (f * motor(static_cast<size_t>(k)).pitch()) - 1));
    return best;
  }

  void pause(bool p) {
    const Engine::StaticOperation* hook = engine.static_operation("Windows8Handler", "PauseGame");
    ASSERT_NE(hook, nullptr);
    std::string error;
    const std::string args[] = {p ? "true" : "false"};
    EXPECT_TRUE((*hook)(engine, args, error)) << error;
  }

  void keep(const char* file, const std::vector<float>& samples) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "uptilt_audio";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(test::write_wav(dir / file, samples, kChannels, kRate));
    if (const char* examples = std::getenv("UPTILT_SOUND_DIR")) {
      EXPECT_TRUE(
          test::write_wav(std::filesystem::path(examples) / file, samples, kChannels, kRate));
    }
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;
  SceneLoader loader{UPTILT_ASSET_DIR, registry};
  OpenAlAudioBackend backend{engine.log(), OpenAlAudioBackend::Output::loopback, kRate};
};

TEST_F(QuadSound, RisesInLevelAndPitchFromIdleToFullThrottleAndPauseSilencesIt) {
  listen_at("CameraFPV");
  const double motors_off = test::rms(fly(1.0));  // the second pair starts after 0.3 s

  throttle_to(0.86f);  // throttle 0.16: idling on the pad
  fly(0.3);
  const std::vector<float> idle = fly(2.0);
  const std::vector<float> idle_mono = test::to_mono(idle, kChannels);
  const double idle_level = test::rms(idle);
  const double idle_pitch = test::dominant_frequency(idle_mono, kRate, 80, 2000);
  EXPECT_LT(off_motor_pitch(idle_pitch), 0.02) << idle_pitch << " Hz";

  throttle_to(1.7f, true);  // full throttle, held
  fly(0.3);
  const std::vector<float> full = fly(2.0);
  const std::vector<float> full_mono = test::to_mono(full, kChannels);
  const double full_level = test::rms(full);
  const double full_pitch = test::dominant_frequency(full_mono, kRate, 80, 2000);
  EXPECT_LT(off_motor_pitch(full_pitch), 0.02) << full_pitch << " Hz";

  const float volume_heard = engine.listener_volume();  // the player's stored sound volume
  keep("idle.wav", idle);
  keep("full_throttle.wav", full);
  RecordProperty("listener_volume", std::to_string(volume_heard));
  RecordProperty("rms_motors_off", std::to_string(motors_off));
  RecordProperty("rms_idle", std::to_string(idle_level));
  RecordProperty("rms_full", std::to_string(full_level));
  RecordProperty("pitch_idle_hz", std::to_string(idle_pitch));
  RecordProperty("pitch_full_hz", std::to_string(full_pitch));

  EXPECT_LT(motors_off, 0.1 * idle_level);
  EXPECT_GT(full_level, 3 * idle_level);
  EXPECT_GT(full_pitch, 1.4 * idle_pitch);
  EXPECT_LT(test::peak(full), 1.0) << "clipped";

  // The host's pause hook: time stands still and the listener volume drops to 0.
  pause(true);
  fly(0.1);  // gain changes glide over a few milliseconds
  EXPECT_EQ(test::peak(fly(0.5)), 0.0);
  // Resumed, the stored sound volume is read again: a volume changed meanwhile is heard.
  prefs.write("soundvolume", 25);
  pause(false);
  fly(0.1);
  EXPECT_NEAR(test::rms(fly(0.5)) / full_level, 0.25 / volume_heard, 0.1 * 0.25 / volume_heard);
}

TEST_F(QuadSound, HeardFromTheGroundCameraTheClimbingQuadFades) {
  // The ground camera's listener is the scene's own choice.
  throttle_to(1.7f, true);
  auto distance = [this] {
    return glm::length(object("qav250").position() - object("CameraGround").position());
  };
  const float near_distance = distance();
  const double near_level = test::rms(fly(0.1));
  fly(1.0);
  const float far_distance = distance();
  const double far_level = test::rms(fly(0.1));
  ASSERT_GT(far_distance, 2 * near_distance) << "the quad did not climb away";
  RecordProperty("distances_m", std::to_string(near_distance) + " " + std::to_string(far_distance));
  RecordProperty("rms_near_far", std::to_string(near_level) + " " + std::to_string(far_level));
  // Beyond the reference distance the level falls as 1/d; the sources' volumes hold steady at
  // full throttle.
  EXPECT_NEAR(far_level / near_level, near_distance / far_distance,
              0.25 * near_distance / far_distance);
}

}  // namespace
}  // namespace uptilt
