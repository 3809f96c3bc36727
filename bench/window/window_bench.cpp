// The meadow (build index 8) in a real 1280 × 720 window (run it under Xvfb: Mesa's llvmpipe
// draws on the CPU), one benchmark per render quality level 0 … 5:
//   BM_MeadowWindowFrame/q   whole frames exactly as the window loop runs them, unpaced (no
//                            frame cap, no vertical sync): the frames-per-second figure;
//   BM_MeadowWindowPhases/q  the same frames with glFinish at every phase boundary, so the GL
//                            work that a driver defers to the swap is counted in the phase that
//                            asked for it: the split into simulation (input and engine),
//                            audio, drawing (3D), UI, present (finish_frame and swap) and
//                            events.
// Heap allocations (operator new on the main thread) are counted per phase in steady state and
// printed per frame; drawing a frame must make none. A table of everything closes the run.
//
// The scene is flown as a player starting it sees it: the quad at its start behind the first
// gate, default settings, the FPV camera, the HUD and the touch sticks drawn.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "platform/app/components.h"
#include "platform/app/window_game.h"
#include "platform/app/window_loop.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"

#include "alloc_counter.h"

namespace {

using namespace uptilt;
using Clock = std::chrono::steady_clock;

constexpr int kMeadow = 8;
constexpr float kDt = 1.0f / 60.0f;  // s: the frame time the flight scenes ask for
constexpr int kWarmFrames = 30;      // after a quality change: buffers, shadow maps, caches

// The game as main() sets it up, in a window.
struct WindowedMeadow {
  ComponentRegistry registry;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<SceneLoader> loader;
  std::unique_ptr<WindowGame> game;
  std::string error;

  WindowedMeadow() {
    register_components(registry);
    loader = std::make_unique<SceneLoader>(UPTILT_BENCH_ASSET_DIR, registry);
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader->build(e, index, why); });
    game = WindowGame::open(engine, WindowSettings{"Uptilt bench", 1280, 720, false}, error);
    if (game && !engine.load_now(kMeadow, &error)) game.reset();
  }
};

// One for the whole run (a window per benchmark run would measure window making); closed at
// the end of main.
std::unique_ptr<WindowedMeadow> g_meadow;
bool g_meadow_tried = false;

WindowedMeadow* meadow() {
  if (!g_meadow_tried) {
    g_meadow_tried = true;
    g_meadow = std::make_unique<WindowedMeadow>();
  }
  return g_meadow->game ? g_meadow.get() : nullptr;
}

// Times and allocations of each phase over the frames it sees.
class PhaseMeter final : public FrameObserver {
 public:
  explicit PhaseMeter(bool finish_gl) : finish_gl_(finish_gl) {}

  void phase_begins(FramePhase p) override {
    close_phase();
    current_ = static_cast<int>(p);
  }
  void frame_ends() override {
    close_phase();
    current_ = -1;
    ++frames_;
  }
  void reset() { *this = PhaseMeter(finish_gl_); }

  int64_t frames() const { return frames_; }
  double seconds(int phase) const { return seconds_[static_cast<size_t>(phase)]; }
  uint64_t allocations(int phase) const { return allocations_[static_cast<size_t>(phase)]; }

 private:
  void close_phase() {
    if (finish_gl_) glFinish();
    const Clock::time_point now = Clock::now();
    const uint64_t news = bench::thread_allocations();
    if (current_ >= 0) {
      seconds_[static_cast<size_t>(current_)] +=
          std::chrono::duration<double>(now - since_).count();
      allocations_[static_cast<size_t>(current_)] += news - news_since_;
    }
    since_ = now;
    news_since_ = bench::thread_allocations();  // glFinish and the clock are not the phase's
  }

  bool finish_gl_;
  int current_ = -1;
  int64_t frames_ = 0;
  Clock::time_point since_{};
  uint64_t news_since_ = 0;
  std::array<double, kFramePhaseCount> seconds_{};
  std::array<uint64_t, kFramePhaseCount> allocations_{};
};

struct Row {
  double fps = 0;
  std::array<double, kFramePhaseCount> ms{};
  std::array<double, kFramePhaseCount> allocs{};
  bool have_fps = false, have_split = false;
};
std::map<int, Row>& table() {
  static std::map<int, Row> rows;
  return rows;
}

void run_frames(benchmark::State& state, bool split) {
  WindowedMeadow* m = meadow();
  if (!m) return state.SkipWithError(("no meadow in a window: " + g_meadow->error).c_str());
  const int quality = static_cast<int>(state.range(0));
  m->engine.display().quality = quality;
  WindowLoop& loop = m->game->loop();
  loop.set_host_pause(false);  // another window taking the focus must not pause the flight
  PhaseMeter meter(split);
  for (int i = 0; i < kWarmFrames; ++i) loop.run_frame(kDt);
  loop.set_observer(&meter);
  for (auto _ : state) loop.run_frame(kDt);
  loop.set_observer(nullptr);
  if (m->engine.scene()->build_index() != kMeadow) return state.SkipWithError("left the meadow");
  if (!loop.drew_last_frame()) return state.SkipWithError("the window drew nothing");
  if (m->engine.time().time_scale() == 0) return state.SkipWithError("the game was paused");

  const double n = static_cast<double>(meter.frames());
  Row& row = table()[quality];
  double total = 0;
  for (int p = 0; p < kFramePhaseCount; ++p) {
    const std::string name(frame_phase_name(static_cast<FramePhase>(p)));
    const double ms = meter.seconds(p) / n * 1e3;
    const double allocs = static_cast<double>(meter.allocations(p)) / n;
    total += ms;
    state.counters[name + "_ms"] = ms;
    state.counters[name + "_allocs"] = allocs;
    if (split) row.ms[static_cast<size_t>(p)] = ms;
    row.allocs[static_cast<size_t>(p)] = std::max(row.allocs[static_cast<size_t>(p)], allocs);
  }
  state.counters["fps"] = 1e3 / total;
  if (split) {
    row.have_split = true;
  } else {
    row.fps = 1e3 / total;
    row.have_fps = true;
  }
}

void BM_MeadowWindowFrame(benchmark::State& state) {
  run_frames(state, false);
}
BENCHMARK(BM_MeadowWindowFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_MeadowWindowPhases(benchmark::State& state) {
  run_frames(state, true);
}
BENCHMARK(BM_MeadowWindowPhases)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(60);

void print_table() {
  std::printf(
      "\nmeadow, 1280 x 720 window: frames per second as the loop runs them; the frame's\n"
      "split (ms, GL work finished in its phase); heap allocations per frame\n\n");
  std::printf(
      "quality    fps |    sim  audio   draw     ui present events |"
      " allocs: sim audio draw ui present events\n");
  for (const auto& [q, r] : table()) {
    std::printf("%7d %6.1f |", q, r.have_fps ? r.fps : 0.0);
    for (int p : {1, 2, 3, 4, 5, 0})
      std::printf(" %6.2f", r.have_split ? r.ms[static_cast<size_t>(p)] : 0.0);
    std::printf(" |        ");
    for (int p : {1, 2, 3, 4, 5, 0}) std::printf(" %4.1f", r.allocs[static_cast<size_t>(p)]);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::count_allocations_on_this_thread();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  print_table();
  g_meadow.reset();
  benchmark::Shutdown();
  return 0;
}
