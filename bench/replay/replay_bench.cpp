// Recording, replay and share codes, in one run:
//   BM_GeneratedCourseStep          one frame of the real game at 0.02 s (one fixed step) in the
//                                   generated course, the quad flying, without the recorder;
//   BM_GeneratedCourseStepRecorded  the same frame with the replay service recording it (the
//                                   devices' frame, the live keys, the pose after the step);
//   BM_EncodeCode/laps              a share code of a race of 1 and 3 laps (30 s a lap) flown
//                                   by a keyboard pilot and by an analog-stick pilot;
//   BM_DecodeCode/laps              reading it back.
// Printed at the end: the recorder's overhead against the plain step, and the code sizes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "common/bench_game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"
#include "replay/replay_service.h"
#include "replay/share_code.h"

namespace {

using namespace uptilt;

constexpr int kGenerated = 12;
constexpr float kDt = 0.02f;
constexpr int kStepsPerLap = 1500;  // 30 s
constexpr int kCountdownSteps = 90;

// A stick as the controller backend gives it: 16-bit counts over ±1, moving smoothly; the
// throttle (axis 2) held high, so the quad climbs to the ceiling and flies there.
float stick(int k, int axis) {
  const double v = axis == 2 ? 0.8 + 0.05 * std::sin(0.01 * k) : 0.2 * std::sin(0.01 * k * axis);
  return static_cast<float>(std::lround(v * 32767)) / 32767.0f;
}

// The game as main() sets it up; a store like a player's after a visit to the settings screen
// (every flight parameter and both user slots written).
struct Course {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::shared_ptr<replay::ReplayService> replays;
  bool analog_ = false;  // a controller pilot: every stick moves every frame

  explicit Course(bool record, int32_t input_method) {
    for (const auto& p : keys::flight_params) {
      prefs.write(p.key, p.flight_default);
      prefs.write(keys::user_slot_key(keys::UserSlot::a, p.key), p.settings_default);
      prefs.write(keys::user_slot_key(keys::UserSlot::b, p.key), p.settings_default);
    }
    prefs.write(keys::keyboardinput, input_method);
    analog_ = input_method == keys::input_controller;
    prefs.write(keys::race, keys::race_running);
    bench::set_up_as_game(engine);
    if (record) replays = replay::ReplayService::install(engine, {});
    engine.load_now(kGenerated);
    input.set_key(Key::w, true);
    input.set_joystick_connected(true);
  }
  // Step k of a flight: the keys change every second or so; the sticks move every frame.
  void frame(int k) {
    if (k % 60 == 0) input.set_key(Key::d, (k / 60) % 2 == 1);
    if (k % 90 == 0) input.set_key(Key::up, (k / 90) % 3 == 0);
    if (k == 60) input.set_key(Key::w, false);
    if (analog_)
      for (int axis = 1; axis <= 5; ++axis)
        input.set_axis(joystick_axis_name(axis), stick(k, axis));
    input.begin_frame(kDt);
    engine.run_frame(kDt);
  }
};

void step_benchmark(benchmark::State& state, bool record) {
  Course course(record, static_cast<int32_t>(state.range(0)));
  int k = 0;
  for (auto _ : state) course.frame(k++);
  state.counters["steps"] = static_cast<double>(course.engine.fixed_step_count());
}
void BM_GeneratedCourseStep(benchmark::State& state) {
  step_benchmark(state, false);
}
void BM_GeneratedCourseStepRecorded(benchmark::State& state) {
  step_benchmark(state, true);
}
// Both pilots; the plain and the recorded step run alike, so that their medians compare.
void step_args(benchmark::internal::Benchmark* b) {
  b->Arg(keys::input_keyboard)
      ->Arg(keys::input_controller)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(20000)
      ->Repetitions(5)
      ->ReportAggregatesOnly();
}
BENCHMARK(BM_GeneratedCourseStep)->Apply(step_args);
BENCHMARK(BM_GeneratedCourseStepRecorded)->Apply(step_args);

// A race recording of `laps` laps as the recorder takes it, marked finished at its end.
replay::Recording race(int laps, int32_t input_method) {
  Course course(true, input_method);
  const int steps = kCountdownSteps + laps * kStepsPerLap;
  for (int k = 0; k < steps; ++k) course.frame(k);
  replay::Recording r = course.replays->current();
  if (r.steps.size() != static_cast<size_t>(steps)) {
    std::fprintf(stderr, "the %d-lap flight crashed: its recording is not a whole race\n", laps);
    std::exit(1);
  }
  r.race = {kCountdownSteps, steps, static_cast<float>(laps * kStepsPerLap) * kDt, laps};
  return r;
}

const replay::Recording& cached_race(int laps, int32_t input_method) {
  static std::map<std::pair<int, int32_t>, replay::Recording> races;
  auto it = races.find({laps, input_method});
  if (it == races.end())
    it = races.emplace(std::pair{laps, input_method}, race(laps, input_method)).first;
  return it->second;
}

std::map<std::string, size_t> g_sizes;

void BM_EncodeCode(benchmark::State& state) {
  const auto method = static_cast<int32_t>(state.range(1));
  const replay::Recording& r = cached_race(static_cast<int>(state.range(0)), method);
  std::string code;
  for (auto _ : state) benchmark::DoNotOptimize(code = replay::encode_share_code(r));
  state.counters["chars"] = static_cast<double>(code.size());
  g_sizes[std::to_string(state.range(0)) + " lap(s), " +
          (method == keys::input_keyboard ? "keyboard" : "analog sticks")] = code.size();
}
void BM_DecodeCode(benchmark::State& state) {
  const replay::Recording& r =
      cached_race(static_cast<int>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const std::string code = replay::encode_share_code(r);
  replay::Recording out;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(replay::decode_share_code(code, out, error));
  if (!error.empty()) state.SkipWithError(error.c_str());
}
// Laps and pilot.
void code_args(benchmark::internal::Benchmark* b) {
  b->Args({1, keys::input_keyboard})
      ->Args({3, keys::input_keyboard})
      ->Args({1, keys::input_controller})
      ->Args({3, keys::input_controller})
      ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EncodeCode)->Apply(code_args);
BENCHMARK(BM_DecodeCode)->Apply(code_args);

class Summary final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (single || median)
        seconds_[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    for (const auto& [arg, pilot] : {std::pair{"2", "keyboard"}, std::pair{"0", "analog sticks"}}) {
      const double plain = seconds_[std::string("BM_GeneratedCourseStep/") + arg];
      const double recorded = seconds_[std::string("BM_GeneratedCourseStepRecorded/") + arg];
      if (plain > 0)
        GetOutputStream() << "recording overhead per step, " << pilot << ": "
                          << (recorded - plain) * 1000 << " ns of " << plain * 1000 << " ns ("
                          << 100 * (recorded - plain) / plain << " %)\n";
    }
    for (const auto& [what, size] : g_sizes)
      GetOutputStream() << "share code, " << what << ": " << size << " characters\n";
    ConsoleReporter::Finalize();
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Summary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
