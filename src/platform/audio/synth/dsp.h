#pragma once
// Building blocks of the synthesised clips: a seeded noise generator, biquad filters, filtering
// of a loop as a periodic signal, envelopes and sample conversion. Mono float samples, −1 … 1.

#include <cstdint>
#include <span>
#include <vector>

namespace uptilt::synth {

inline constexpr int kSampleRate = 44100;  // Hz
inline constexpr double kPi = 3.14159265358979323846;

// Our own generator (xorshift64*), so a clip is the same on every machine and build.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t next_bits();
  // Uniform in −1 … 1.
  float uniform();
  // Uniform in lo … hi.
  float range(float lo, float hi) { return lo + (hi - lo) * 0.5f * (uniform() + 1.0f); }

 private:
  uint64_t state_;
};

// A second-order section (RBJ cookbook forms), in double precision.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q);
  static Biquad highpass(double hz, double q);
  static Biquad bandpass(double hz, double q);  // peak gain 1 at hz

  float process(float x);
  void reset() { z1_ = z2_ = 0; }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_, b1_, b2_, a1_, a2_;
  double z1_ = 0, z2_ = 0;
};

// Filters `samples` in place as one period of an endless loop: a first pass settles the filter
// on the loop's own tail, so the result joins its end to its start without a step.
void filter_loop(std::span<float> samples, Biquad filter);
// Filters `samples` in place from silence (one-shot clips).
void filter_once(std::span<float> samples, Biquad filter);

// `seconds` of white noise from `noise`.
std::vector<float> white_noise(Noise& noise, double seconds);

// Multiplies the first and last `seconds` by a raised-cosine ramp, so a one-shot clip starts and
// ends at zero.
void fade_ends(std::span<float> samples, double attack_seconds, double release_seconds);
// Scales so the largest magnitude is `peak`; silence stays silence.
void normalize_peak(std::span<float> samples, float peak);
// Adds `source` into `target` from sample `offset` on, times `gain`; what does not fit is lost.
void mix_into(std::span<float> target, std::span<const float> source, size_t offset, float gain);

// 16-bit PCM, rounded and clamped.
std::vector<int16_t> to_pcm16(std::span<const float> samples);

// Whole samples in `seconds` at kSampleRate.
size_t sample_count(double seconds);

}  // namespace uptilt::synth
