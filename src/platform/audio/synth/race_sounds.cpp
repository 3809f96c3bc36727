// The race signals: countdown beep, start, false start, gate chime and finish jingle.

#include <algorithm>
#include <cmath>

#include "platform/audio/synth/clips.h"

namespace uptilt::synth {
namespace {

struct Partial {
  double ratio, level;
};

struct Note {
  double start = 0;      // s into the clip
  double seconds = 0.1;  // length, fades included
  double hz = 440;
  double decay = 0;  // s for the level to fall by e; 0: held
  double level = 1;
  double vibrato = 0;     // depth as a fraction of hz, at 5.5 Hz
  double attack = 0.004;  // s
  double release = 0.02;  // s
};

// A phase advanced by less than a turn, brought back into 0 … 2π.
double wrapped(double phase) {
  return phase >= 2 * kPi ? phase - 2 * kPi : phase;
}

// Adds one note of `partials` into `out` (partials above 18 kHz are left out). Whole-number
// partials come from powers of e^{i·phase}, one sine per sample for a whole saw; the others keep
// their own phase, wrapped so that the sines stay cheap and exact.
void add_note(std::vector<float>& out, const Note& note, std::span<const Partial> partials) {
  struct Voice {
    double level;
    size_t harmonic;  // 0: not a whole-number partial
    double ratio, phase;
  };
  std::vector<Voice> voices;
  size_t top = 0;
  for (const Partial& p : partials) {
    if (p.ratio * note.hz >= 18000) continue;
    const bool whole = p.ratio == std::floor(p.ratio);
    voices.push_back({p.level, whole ? static_cast<size_t>(p.ratio) : 0, p.ratio, 0});
    if (whole) top = std::max(top, static_cast<size_t>(p.ratio));
  }
  std::vector<float> samples(sample_count(note.seconds), 0.0f);
  std::vector<double> harmonic(top + 1, 0.0);
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double step =
        2 * kPi * note.hz * (1 + note.vibrato * std::sin(2 * kPi * 5.5 * t)) / kSampleRate;
    const double zr = std::cos(phase), zi = std::sin(phase);
    double re = 1, im = 0;  // e^{ik·phase}
    for (size_t k = 1; k <= top; ++k) {
      const double next_re = re * zr - im * zi;
      im = re * zi + im * zr;
      re = next_re;
      harmonic[k] = im;
    }
    double s = 0;
    for (Voice& v : voices) {
      if (v.harmonic) {
        s += v.level * harmonic[v.harmonic];
      } else {
        s += v.level * std::sin(v.phase);
        v.phase = wrapped(v.phase + v.ratio * step);
      }
    }
    const double envelope = note.decay > 0 ? std::exp(-t / note.decay) : 1.0;
    samples[i] = static_cast<float>(note.level * envelope * s);
    phase = wrapped(phase + step);
  }
  fade_ends(samples, note.attack, note.release);
  mix_into(out, samples, sample_count(note.start), 1.0f);
}

// A buzzer: a strong odd third harmonic over the fundamental.
constexpr Partial kBuzzer[] = {{1, 1}, {2, 0.15}, {3, 0.3}, {5, 0.08}};
constexpr Partial kBright[] = {{1, 1}, {2, 0.2}, {3, 0.1}};
// A small bell: partials slightly off the harmonic series.
constexpr Partial kBell[] = {{1, 1}, {2.0, 0.35}, {2.76, 0.2}, {5.4, 0.08}};
constexpr Partial kBrass[] = {{1, 1}, {2, 0.5}, {3, 0.25}, {4, 0.12}, {5, 0.06}};

std::vector<float> normalised(std::vector<float> out) {
  normalize_peak(out, 0.8f);
  return out;
}

}  // namespace

std::vector<float> beep() {
  std::vector<float> out(sample_count(0.18), 0.0f);
  add_note(out, {.seconds = 0.18, .hz = 880}, kBuzzer);
  return normalised(std::move(out));
}

std::vector<float> start_tone() {
  std::vector<float> out(sample_count(0.6), 0.0f);
  add_note(out, {.seconds = 0.6, .hz = 1760, .release = 0.06}, kBright);
  return normalised(std::move(out));
}

std::vector<float> false_start() {
  constexpr double kLength = 0.7;
  std::vector<float> out(sample_count(kLength), 0.0f);
  // Two sawtooth-like buzzes 5.5 Hz apart: a rough, low error sound.
  std::vector<Partial> saw;
  for (int k = 1; k <= 40; ++k) saw.push_back({static_cast<double>(k), 1.0 / k});
  add_note(out, {.seconds = kLength, .hz = 98, .release = 0.05}, saw);
  add_note(out, {.seconds = kLength, .hz = 103.5, .level = 0.6, .release = 0.05}, saw);
  return normalised(std::move(out));
}

std::vector<float> gate_chime() {
  constexpr double kLength = 0.75;
  std::vector<float> out(sample_count(kLength), 0.0f);
  const double notes[] = {1046.5, 1318.5, 1568.0};  // C6 E6 G6
  for (int k = 0; k < 3; ++k) {
    const double start = 0.08 * k;
    add_note(out,
             {.start = start,
              .seconds = kLength - start,
              .hz = notes[k],
              .decay = 0.25,
              .attack = 0.002,
              .release = 0.05},
             kBell);
  }
  return normalised(std::move(out));
}

std::vector<float> finish_jingle() {
  constexpr double kLength = 1.1;
  std::vector<float> out(sample_count(kLength), 0.0f);
  add_note(out, {.start = 0.0, .seconds = 0.15, .hz = 523.25, .level = 0.8}, kBrass);
  add_note(out, {.start = 0.15, .seconds = 0.15, .hz = 659.25, .level = 0.8}, kBrass);
  add_note(out,
           {.start = 0.30,
            .seconds = 0.80,
            .hz = 783.99,
            .decay = 0.6,
            .vibrato = 0.006,
            .release = 0.15},
           kBrass);
  return normalised(std::move(out));
}

}  // namespace uptilt::synth
