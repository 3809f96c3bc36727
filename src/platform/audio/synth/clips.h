#pragma once
// The game's sounds, synthesised at start-up: no sample files. Mono float samples (−1 … 1) at
// kSampleRate. Deterministic: every clip comes from its own seeded noise, so two runs and two
// machines make the same samples. Looping clips join their end to their start without a step.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/synth/dsp.h"

namespace uptilt::synth {

struct Clip {
  std::string name;
  std::vector<float> samples;
  bool loops = false;  // made to be looped seamlessly
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// One motor pair: two motors a few hertz apart (they beat), each a buzz of harmonics of its
// shaft rate with a strong blade-pass (3rd) harmonic, over noise chopped at the blade rate,
// lightly saturated.
struct MotorVoice {
  double fundamental_hz;  // at pitch 1; rounded to whole cycles per loop
  double beat_hz;         // the second motor runs this much faster; rounded likewise
  double wobble_hz;       // slow speed wobble of the motors; rounded likewise
  uint64_t seed;
};
inline constexpr MotorVoice kMotorA{190, 3, 2, 11};
inline constexpr MotorVoice kMotorB{212, 4, 3, 23};
inline constexpr double kMotorLoopSeconds = 1.0;
inline constexpr double kAirflowLoopSeconds = 2.0;

// A 1 s loop; its strongest component is the fundamental.
std::vector<float> motor(const MotorVoice& voice);
// A 2 s loop of rushing air: a rumble (80 … 500 Hz) and a hiss (0.4 … 3 kHz) of noise, with
// slow gusts.
std::vector<float> airflow(uint64_t seed);
// About 0.8 s: a low thud falling from 110 to 45 Hz under a crunch of noisy cracks.
std::vector<float> crash(uint64_t seed);

// Race signals, one-shot, each fading in and out.
std::vector<float> beep();           // 0.18 s at 880 Hz, the countdown
std::vector<float> start_tone();     // 0.6 s at 1760 Hz, the start signal
std::vector<float> false_start();    // 0.7 s low buzz at 98 Hz
std::vector<float> gate_chime();     // three bell notes rising, C6 E6 G6, about 0.75 s
std::vector<float> finish_jingle();  // C5 E5 G5, the last held, about 1.1 s

// The clip names the scenes use: motor_a, motor_b, crash, airflow, beep, start, false_start,
// gate, finish.
std::span<const std::string_view> clip_names();
// The named clip; an unknown name gives an empty clip that does not loop.
Clip make_clip(std::string_view name);
// Every clip of clip_names(), in that order (tens of milliseconds of work).
std::vector<Clip> make_all_clips();
// The same, made once per process on first use (thread-safe) and kept.
const std::vector<Clip>& all_clips();

}  // namespace uptilt::synth
