#include "platform/audio/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace uptilt::synth {

uint64_t Noise::next_bits() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

float Noise::uniform() {
  // The top 24 bits: exactly representable in a float.
  const auto bits = static_cast<uint32_t>(next_bits() >> 40);
  return static_cast<float>(bits) * (2.0f / 16777216.0f) - 1.0f;
}

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

namespace {
struct Angle {
  double cos_w, alpha;
};
Angle angle(double hz, double q) {
  const double w = 2 * kPi * hz / kSampleRate;
  return {std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

Biquad Biquad::lowpass(double hz, double q) {
  const auto [c, a] = angle(hz, q);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highpass(double hz, double q) {
  const auto [c, a] = angle(hz, q);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandpass(double hz, double q) {
  const auto [c, a] = angle(hz, q);
  return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float Biquad::process(float x) {
  // Transposed direct form II.
  const double y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

void filter_loop(std::span<float> samples, Biquad filter) {
  // Our filters ring for a few milliseconds, far shorter than a loop, so one settling pass
  // leaves the state the loop's end would hand to its start.
  for (float x : samples) filter.process(x);
  for (float& x : samples) x = filter.process(x);
}

void filter_once(std::span<float> samples, Biquad filter) {
  filter.reset();
  for (float& x : samples) x = filter.process(x);
}

std::vector<float> white_noise(Noise& noise, double seconds) {
  std::vector<float> out(sample_count(seconds));
  for (float& x : out) x = noise.uniform();
  return out;
}

void fade_ends(std::span<float> samples, double attack_seconds, double release_seconds) {
  const size_t n = samples.size();
  const size_t attack = std::min(sample_count(attack_seconds), n);
  const size_t release = std::min(sample_count(release_seconds), n);
  for (size_t i = 0; i < attack; ++i)
    samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / attack));
  for (size_t i = 0; i < release; ++i)
    samples[n - 1 - i] *=
        static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / release));
}

void normalize_peak(std::span<float> samples, float peak) {
  float top = 0;
  for (float x : samples) top = std::max(top, std::abs(x));
  if (top <= 0) return;
  const float k = peak / top;
  for (float& x : samples) x *= k;
}

void mix_into(std::span<float> target, std::span<const float> source, size_t offset, float gain) {
  for (size_t i = 0; i < source.size() && offset + i < target.size(); ++i)
    target[offset + i] += gain * source[i];
}

std::vector<int16_t> to_pcm16(std::span<const float> samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

size_t sample_count(double seconds) {
  return seconds > 0 ? static_cast<size_t>(std::lround(seconds * kSampleRate)) : 0;
}

}  // namespace uptilt::synth
