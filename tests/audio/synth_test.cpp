// The synthesised clips: each is clean (finite, normalised, no click), the loops join without a
// step, and each has the character it is named for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis.h"
#include "platform/audio/synth/clips.h"

namespace uptilt {
namespace {

using synth::Clip;
using synth::kSampleRate;

const Clip& clip(std::string_view name) {
  for (const Clip& c : synth::all_clips())
    if (c.name == name) return c;
  ADD_FAILURE() << "no clip " << name;
  return synth::all_clips().front();
}

std::span<const float> part(const Clip& c, double from, double to) {
  const auto a = static_cast<size_t>(from * kSampleRate);
  const auto b = std::min(c.samples.size(), static_cast<size_t>(to * kSampleRate));
  return std::span<const float>(c.samples).subspan(a, b - a);
}

class EveryClip : public testing::TestWithParam<std::string_view> {};

TEST_P(EveryClip, IsCleanAndNormalised) {
  const Clip& c = clip(GetParam());
  ASSERT_FALSE(c.samples.empty());
  for (float v : c.samples) ASSERT_TRUE(std::isfinite(v));
  const double top = test::peak(c.samples);
  EXPECT_LE(top, 1.0);
  EXPECT_GE(top, 0.5) << "too quiet to set volumes against";
  double mean = 0;
  for (float v : c.samples) mean += v;
  EXPECT_NEAR(mean / static_cast<double>(c.samples.size()), 0.0, 0.01) << "a DC offset";
}

TEST_P(EveryClip, LoopsJoinAndOneShotsStartAndEndAtZero) {
  const Clip& c = clip(GetParam());
  if (c.loops) {
    EXPECT_LT(test::seam_jump(c.samples), 2.5);
  } else {
    EXPECT_EQ(c.samples.front(), 0.0f);
    EXPECT_EQ(c.samples.back(), 0.0f);
  }
}

TEST_P(EveryClip, IsTheSameEveryTime) {
  EXPECT_EQ(synth::make_clip(GetParam()).samples, clip(GetParam()).samples);
}

INSTANTIATE_TEST_SUITE_P(Synth, EveryClip, testing::ValuesIn(synth::clip_names()),
                         [](const auto& p) { return std::string(p.param); });

TEST(Synth, LoopsAreTheOnesTheQuadHoldsOn) {
  for (std::string_view name : synth::clip_names())
    EXPECT_EQ(clip(name).loops, name == "motor_a" || name == "motor_b" || name == "airflow")
        << name;
  EXPECT_TRUE(synth::make_clip("no such clip").samples.empty());
}

// The seam measure itself: loops cut short anywhere must mostly show their step.
TEST(Synth, SeamMeasureSeesACutLoop) {
  for (std::string_view name : {"motor_a", "motor_b", "airflow"}) {
    const std::vector<float>& loop = clip(name).samples;
    std::vector<double> jumps;
    for (size_t cut = 1; cut < 2000; cut += 13)
      jumps.push_back(test::seam_jump(std::span<const float>(loop).first(loop.size() - cut)));
    std::nth_element(jumps.begin(), jumps.begin() + jumps.size() / 2, jumps.end());
    EXPECT_GT(jumps[jumps.size() / 2], 5.0) << name;
  }
}

struct MotorCase {
  const char* name;
  synth::MotorVoice voice;
};

class Motor : public testing::TestWithParam<MotorCase> {};

TEST_P(Motor, BuzzesAtItsFundamentalRichInHarmonics) {
  const Clip& c = clip(GetParam().name);
  EXPECT_EQ(c.samples.size(), static_cast<size_t>(kSampleRate * synth::kMotorLoopSeconds));
  const double f0 = test::dominant_frequency(c.samples, kSampleRate, 50, 5000);
  EXPECT_GE(f0, 150);
  EXPECT_LE(f0, 250);
  // Within a beat of the voice's own fundamental.
  EXPECT_NEAR(f0, GetParam().voice.fundamental_hz + GetParam().voice.beat_hz / 2,
              GetParam().voice.beat_hz);
  // A buzz, not a sine: much of the energy in the harmonics above the fundamental.
  EXPECT_GT(test::band_share(c.samples, kSampleRate, 1.5 * f0, 8000), 0.35);
  // Nothing that would fold over half the sample rate at pitch 3.
  EXPECT_LT(test::band_share(c.samples, kSampleRate, 7300, 22050), 0.002);
  // Slightly noisy: between the harmonics lies noise, not silence.
  EXPECT_LT(test::tonality(c.samples, kSampleRate, 1000, 4000), 1000);
  EXPECT_GT(test::tonality(c.samples, kSampleRate, 100, 400), 100);
}

INSTANTIATE_TEST_SUITE_P(Synth, Motor,
                         testing::Values(MotorCase{"motor_a", synth::kMotorA},
                                         MotorCase{"motor_b", synth::kMotorB}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Synth, TheTwoMotorPairsDiffer) {
  const double a = test::dominant_frequency(clip("motor_a").samples, kSampleRate, 50, 5000);
  const double b = test::dominant_frequency(clip("motor_b").samples, kSampleRate, 50, 5000);
  EXPECT_GT(std::abs(a - b), 10.0);
}

TEST(Synth, AirflowIsBandLimitedNoise) {
  const Clip& c = clip("airflow");
  EXPECT_EQ(c.samples.size(), static_cast<size_t>(kSampleRate * synth::kAirflowLoopSeconds));
  EXPECT_GT(test::band_share(c.samples, kSampleRate, 60, 4000), 0.95);
  EXPECT_LT(test::band_share(c.samples, kSampleRate, 8000, 22050), 0.005);
  EXPECT_LT(test::tonality(c.samples, kSampleRate, 80, 3000), 6.0);
}

TEST(Synth, CrashIsAThudUnderACrunch) {
  const Clip& c = clip("crash");
  EXPECT_GT(c.seconds(), 0.4);
  EXPECT_LT(c.seconds(), 1.0);
  EXPECT_GT(test::band_share(c.samples, kSampleRate, 30, 200), 0.2) << "no thud";
  EXPECT_GT(test::band_share(c.samples, kSampleRate, 800, 6000), 0.2) << "no crunch";
  EXPECT_LT(test::tonality(c.samples, kSampleRate, 800, 6000), 20.0);
  // Short: the second half is far quieter than the first tenth.
  EXPECT_LT(test::rms(part(c, c.seconds() / 2, c.seconds())), 0.1 * test::rms(part(c, 0, 0.08)));
}

// The race signals by pitch and length: the start is longer and higher than the countdown beep,
// the false start a low buzz.
struct SignalCase {
  const char* name;
  double min_seconds, max_seconds;
  double min_hz, max_hz;  // dominant frequency
};

class Signal : public testing::TestWithParam<SignalCase> {};

TEST_P(Signal, HasItsPitchAndLength) {
  const SignalCase& s = GetParam();
  const Clip& c = clip(s.name);
  EXPECT_GE(c.seconds(), s.min_seconds);
  EXPECT_LE(c.seconds(), s.max_seconds);
  const double f = test::dominant_frequency(c.samples, kSampleRate, 40, 8000);
  EXPECT_GE(f, s.min_hz);
  EXPECT_LE(f, s.max_hz);
}

INSTANTIATE_TEST_SUITE_P(Synth, Signal,
                         testing::Values(SignalCase{"beep", 0.1, 0.3, 860, 900},
                                         SignalCase{"start", 0.45, 1.0, 1700, 1820},
                                         SignalCase{"false_start", 0.4, 1.2, 90, 110}),
                         [](const auto& p) { return std::string(p.param.name); });

// Melodies rise: the dominant pitch of each stretch is above the one before.
struct MelodyCase {
  const char* name;
  std::vector<std::pair<double, double>> stretches;  // s
  std::vector<double> notes_hz;
};

class Melody : public testing::TestWithParam<MelodyCase> {};

TEST_P(Melody, RisesNoteByNote) {
  const MelodyCase& m = GetParam();
  const Clip& c = clip(m.name);
  for (size_t k = 0; k < m.stretches.size(); ++k) {
    const auto [from, to] = m.stretches[k];
    const double f = test::dominant_frequency(part(c, from, to), kSampleRate, 200, 3000);
    EXPECT_NEAR(f, m.notes_hz[k], m.notes_hz[k] * 0.02) << "stretch " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Synth, Melody,
    testing::Values(
        MelodyCase{"gate", {{0.005, 0.075}, {0.085, 0.155}, {0.17, 0.4}}, {1046.5, 1318.5, 1568.0}},
        MelodyCase{"finish", {{0.01, 0.14}, {0.16, 0.29}, {0.35, 0.8}}, {523.25, 659.25, 783.99}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace uptilt
