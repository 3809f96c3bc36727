// The quad's own sounds: the two motor pairs, the airflow and the crash.

#include <algorithm>
#include <cmath>
#include <complex>

#include "platform/audio/synth/clips.h"

namespace uptilt::synth {
namespace {

// Whole cycles per loop, so every component ends its loop where it began.
double whole_cycles(double hz, double loop_seconds) {
  return std::max(1.0, std::round(hz * loop_seconds)) / loop_seconds;
}

// Strength of harmonic k (frequency hz) of a motor: a buzz falling off as k^−0.8, stronger at
// the blade pass of a three-blade prop and its multiples, rolled off above 4 kHz so that even
// at pitch 3 nothing passes half the sample rate.
double harmonic_level(int k, double hz) {
  double a = std::pow(static_cast<double>(k), -0.8);
  if (k % 3 == 0) a *= 1.6;
  return a / (1 + (hz / 4000) * (hz / 4000));
}

constexpr double kTopHarmonicHz = 7000;

double rms(std::span<const float> x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

}  // namespace

std::vector<float> motor(const MotorVoice& voice) {
  const double loop = kMotorLoopSeconds;
  const size_t n = sample_count(loop);
  Noise noise(voice.seed);
  std::vector<float> tone(n, 0.0f);
  std::vector<double> blade_phase(n, 0.0);
  for (int m = 0; m < 2; ++m) {
    const double f = whole_cycles(voice.fundamental_hz + m * voice.beat_hz, loop);
    const double wobble = whole_cycles(voice.wobble_hz * (1 + 0.5 * m), loop);
    // Phase-modulation index for a ±0.4 % speed wobble: deviation β·w Hz = 0.004·f.
    const double beta = 0.004 * f / wobble;
    const double wobble_phase = noise.range(0, 2 * kPi);
    const float gain = m == 0 ? 1.0f : 0.85f;
    // sin(kθ + φ) = sin kθ · cos φ + cos kθ · sin φ, with e^{ikθ} by repeated products: one
    // sine per sample instead of one per harmonic.
    std::vector<std::complex<double>> weights;  // level · (cos φ, sin φ) of harmonic k
    for (int k = 1; k * f <= kTopHarmonicHz; ++k)
      weights.push_back(harmonic_level(k, k * f) *
                        std::polar(1.0, double{noise.range(0, 2 * kPi)}));
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double theta = 2 * kPi * f * t + beta * std::sin(2 * kPi * wobble * t + wobble_phase);
      if (m == 0) blade_phase[i] = 3 * theta;
      const double zr = std::cos(theta), zi = std::sin(theta);
      double re = 1, im = 0;  // e^{ikθ}, multiplied out by hand: std::complex checks for NaN
      double s = 0;
      for (const std::complex<double>& w : weights) {
        const double next_re = re * zr - im * zi;
        im = re * zi + im * zr;
        re = next_re;
        s += im * w.real() + re * w.imag();
      }
      tone[i] += gain * static_cast<float>(s);
    }
  }

  // Turbulence chopped by the blades: noise of 0.9 … 5 kHz, loudest as each blade passes.
  std::vector<float> hiss = white_noise(noise, loop);
  filter_loop(hiss, Biquad::highpass(900, 0.707));
  filter_loop(hiss, Biquad::lowpass(5000, 0.707));
  filter_loop(hiss, Biquad::lowpass(5000, 0.707));
  for (size_t i = 0; i < n; ++i)
    hiss[i] *= static_cast<float>(0.55 + 0.45 * std::sin(blade_phase[i]));
  // About −10 dB under the tone: a buzz, slightly noisy.
  const double hiss_gain = 0.3 * rms(tone) / std::max(rms(hiss), 1e-9);
  for (size_t i = 0; i < n; ++i) tone[i] += static_cast<float>(hiss_gain) * hiss[i];
  // A little saturation: a harsher buzz, and louder for its peak.
  normalize_peak(tone, 1.0f);
  constexpr float kDrive = 1.8f;
  for (float& x : tone) x = std::tanh(kDrive * x);
  normalize_peak(tone, 0.9f);
  return tone;
}

std::vector<float> airflow(uint64_t seed) {
  const double loop = kAirflowLoopSeconds;
  Noise noise(seed);
  // A rumble band and a hiss band; pitch shifts both with the airspeed.
  std::vector<float> rumble = white_noise(noise, loop);
  filter_loop(rumble, Biquad::highpass(80, 0.707));
  filter_loop(rumble, Biquad::lowpass(500, 0.707));
  std::vector<float> hiss = white_noise(noise, loop);
  filter_loop(hiss, Biquad::highpass(400, 0.707));
  filter_loop(hiss, Biquad::lowpass(3000, 0.707));
  filter_loop(hiss, Biquad::lowpass(3000, 0.707));
  const double a = noise.range(0, 2 * kPi);
  const double b = noise.range(0, 2 * kPi);
  std::vector<float> out(rumble.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Gusts of whole cycles per loop (0.5 and 1.5 Hz).
    const double gust = 1 + 0.25 * std::sin(2 * kPi * (1 / loop) * t + a) +
                        0.15 * std::sin(2 * kPi * (3 / loop) * t + b);
    out[i] = static_cast<float>(gust * (rumble[i] + 0.8 * hiss[i]));
  }
  normalize_peak(out, 0.9f);
  return out;
}

std::vector<float> crash(uint64_t seed) {
  constexpr double kLength = 0.8;
  std::vector<float> out(sample_count(kLength), 0.0f);
  Noise noise(seed);

  // Thud: the frame hitting the ground, its pitch falling from 110 to 45 Hz.
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += 2 * kPi * (45 + 65 * std::exp(-t / 0.06)) / kSampleRate;
    const double envelope = (1 - std::exp(-t / 0.002)) * std::exp(-t / 0.09);
    out[i] += static_cast<float>(0.9 * envelope * std::sin(phase));
  }

  // The impact itself: a dull low click.
  std::vector<float> knock = white_noise(noise, 0.06);
  filter_once(knock, Biquad::lowpass(1200, 0.707));
  for (size_t i = 0; i < knock.size(); ++i)
    knock[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.012));
  mix_into(out, knock, 0, 1.2f);

  // Crunch: cracks of props and frame, short ringing noise grains over the first 0.4 s.
  for (int g = 0; g < 14; ++g) {
    const double at = g == 0 ? 0.0 : 0.4 * std::pow(noise.range(0, 1), 1.5);
    const double decay = noise.range(0.006f, 0.03f);
    std::vector<float> grain = white_noise(noise, decay * 6);
    filter_once(grain, Biquad::bandpass(noise.range(900, 4500), 1.5));
    for (size_t i = 0; i < grain.size(); ++i)
      grain[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / decay));
    const float level = noise.range(0.5f, 1.0f) * static_cast<float>(std::exp(-at / 0.25)) * 2.5f;
    mix_into(out, grain, sample_count(at), level);
  }

  // Scrape: the quad tumbling to rest.
  std::vector<float> scrape = white_noise(noise, kLength);
  filter_once(scrape, Biquad::highpass(300, 0.707));
  filter_once(scrape, Biquad::lowpass(2500, 0.707));
  for (size_t i = 0; i < scrape.size(); ++i)
    scrape[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate / 0.15));
  mix_into(out, scrape, 0, 0.35f);

  fade_ends(out, 0.0005, 0.08);
  normalize_peak(out, 0.95f);
  return out;
}

}  // namespace uptilt::synth
