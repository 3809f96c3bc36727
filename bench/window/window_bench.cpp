// The flight sceneries in a real 1280 × 720 window (run it under Xvfb: Mesa's llvmpipe draws on
// the CPU, with 4 threads unless LP_NUM_THREADS says otherwise), one benchmark per scenery and
// render quality level:
//   BM_WindowFrame/scene/q   whole frames exactly as the window loop runs them, unpaced (no
//                            frame cap, no vertical sync): the frames-per-second figure;
//   BM_WindowPhases/scene/q  the same frames with glFinish at every phase boundary, so the GL
//                            work that a driver defers to the swap is counted in the phase that
//                            asked for it, and apart from the calls that asked for it: each
//                            phase's time splits into "ours" (our code and the driver's entry
//                            points) and the driver's wait for its rasterisers.
// Heap allocations on the main thread are counted per phase in steady state: operator new (our
// code) and, apart, the C allocations of the driver and the other C libraries on this thread.
// Drawing a frame must make none of ours. A table of everything closes the run, with the
// machine's load before and after.
//
// UPTILT_BENCH_SHOTS=DIR keeps a PNG of each measured scenery and level in DIR.
//
// Each scene is flown as a racer starting it sees it: the quad on its start pad, default
// settings, a race started (the countdown over, the first gate shown), the FPV camera, and the
// HUD and the touch sticks drawn.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "app/components.h"
#include "app/window_game.h"
#include "app/window_loop.h"
#include "flight_screen/flight_screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/renderer.h"
#include "platform/scenes/loader.h"
#include "platform/scenes/registry.h"
#include "platform/ui/canvas.h"
#include "prefs/keys.h"

#include "alloc_counter.h"

namespace {

using namespace uptilt;
using Clock = std::chrono::steady_clock;

// CPU seconds of every thread of the process (ours, the driver's rasterisers, the mixer's):
// what a frame costs, whatever else the machine runs.
double process_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

constexpr float kDt = 1.0f / 60.0f;    // s: the frame time the flight scenes ask for
constexpr int kSceneWarmFrames = 150;  // after a load: the countdown (1.8 s) is over
constexpr int kWarmFrames = 30;        // after a quality change: buffers, shadow maps, caches

// The game as main() sets it up, in a window.
struct WindowedGame {
  ComponentRegistry registry;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<SceneLoader> loader;
  std::unique_ptr<WindowGame> game;
  std::string error;

  WindowedGame() {
    register_components(registry);
    loader = std::make_unique<SceneLoader>(UPTILT_BENCH_ASSET_DIR, registry);
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader->build(e, index, why); });
    game = WindowGame::open(engine, WindowSettings{"Uptilt bench", 1280, 720, false}, error);
  }

  // Loads `index` as a racer meets it, unless it is the scene already shown.
  bool show(int index, int quality) {
    prefs.write(keys::quality, quality);
    if (engine.scene() && engine.scene()->build_index() == index) {
      engine.display().quality = quality;
      return true;
    }
    prefs.write(keys::aktivkamera, 1);  // the FPV camera
    prefs.write(keys::race, 1);         // a race is on: the next gate and its light are shown
    flight_screen::canvasalpha = 1;     // the HUD shown, as after the player touched the screen
    if (!engine.load_now(index, &error)) return false;
    game->loop().set_host_pause(false);  // another window taking the focus must not pause
    for (int i = 0; i < kSceneWarmFrames; ++i) game->loop().run_frame(kDt);
    return true;
  }

  // Empty when the frame shows what the bench says it measures.
  std::string check(int index) const {
    const Scene* s = engine.scene();
    if (!s || s->build_index() != index) return "left the scene";
    if (!game->loop().drew_last_frame()) return "the window drew nothing";
    if (engine.time().time_scale() == 0) return "the game was paused";
    const GameObject* fpv = s->find_any("CameraFPV");
    const Camera* camera = fpv ? fpv->get<Camera>() : nullptr;
    if (!camera || !camera->enabled() || !fpv->active_in_hierarchy()) return "no FPV camera";
    const GameObject* canvas = s->find_any("Canvas");
    const CanvasGroup* group = canvas ? canvas->get<CanvasGroup>() : nullptr;
    if (!canvas || !canvas->active_in_hierarchy() || (group && group->alpha < 0.99f))
      return "the HUD is hidden";
    return {};
  }
};

// One for the whole run (a window per benchmark run would measure window making); closed at
// the end of main.
std::unique_ptr<WindowedGame> g_game;

WindowedGame* game() {
  if (!g_game) g_game = std::make_unique<WindowedGame>();
  return g_game->game ? g_game.get() : nullptr;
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

  int64_t frames() const { return frames_; }
  double seconds(int phase) const { return ours_[idx(phase)] + waits_[idx(phase)]; }
  double ours(int phase) const { return ours_[idx(phase)]; }
  double waits(int phase) const { return waits_[idx(phase)]; }
  uint64_t allocations(int phase) const { return news_[idx(phase)]; }
  uint64_t c_allocations(int phase) const { return c_news_[idx(phase)]; }

 private:
  static size_t idx(int phase) { return static_cast<size_t>(phase); }
  void close_phase() {
    const Clock::time_point asked = Clock::now();
    const uint64_t news = bench::thread_allocations();
    if (finish_gl_) glFinish();
    const Clock::time_point done = Clock::now();
    if (current_ >= 0) {
      ours_[idx(current_)] += std::chrono::duration<double>(asked - since_).count();
      waits_[idx(current_)] += std::chrono::duration<double>(done - asked).count();
      news_[idx(current_)] += news - news_since_;
      // glFinish's own, too: the driver's.
      c_news_[idx(current_)] += bench::thread_c_allocations() - c_news_since_;
    }
    since_ = Clock::now();
    news_since_ = bench::thread_allocations();
    c_news_since_ = bench::thread_c_allocations();
  }

  bool finish_gl_;
  int current_ = -1;
  int64_t frames_ = 0;
  Clock::time_point since_{};
  uint64_t news_since_ = 0, c_news_since_ = 0;
  std::array<double, kFramePhaseCount> ours_{}, waits_{};
  std::array<uint64_t, kFramePhaseCount> news_{}, c_news_{};
};

struct Row {
  double fps = 0;
  double cpu_ms = 0;  // CPU time of all threads a frame
  std::array<double, kFramePhaseCount> ours{}, waits{};
  std::array<double, kFramePhaseCount> allocs{}, c_allocs{};
  int draw_calls = 0;
  int64_t triangles = 0;
  bool have_fps = false, have_split = false;
};
std::map<std::pair<int, int>, Row>& table() {
  static std::map<std::pair<int, int>, Row> rows;
  return rows;
}

void run_frames(benchmark::State& state, bool split) {
  const int scene = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  WindowedGame* g = game();
  if (!g) return state.SkipWithError(("no window: " + g_game->error).c_str());
  if (!g->show(scene, quality))
    return state.SkipWithError(("scene not loaded: " + g->error).c_str());
  WindowLoop& loop = g->game->loop();
  PhaseMeter meter(split);
  for (int i = 0; i < kWarmFrames; ++i) loop.run_frame(kDt);
  loop.set_observer(&meter);
  const double cpu_before = process_cpu_seconds();
  for (auto _ : state) loop.run_frame(kDt);
  const double cpu = process_cpu_seconds() - cpu_before;
  loop.set_observer(nullptr);
  if (const std::string why = g->check(scene); !why.empty())
    return state.SkipWithError(why.c_str());
  // With UPTILT_BENCH_SHOTS set to a folder, the picture each scenery and level was measured
  // on is kept there, to see what the figures bought.
  if (const char* dir = std::getenv("UPTILT_BENCH_SHOTS"); dir && *dir && !split) {
    std::string error;
    const std::string path = std::string(dir) + "/scene" + std::to_string(scene) + "_q" +
                             std::to_string(quality) + ".png";
    if (g->game->render().request_screenshot(path, error)) loop.run_frame(kDt);
  }

  const double n = static_cast<double>(meter.frames());
  Row& row = table()[{scene, quality}];
  double total = 0;
  for (int p = 0; p < kFramePhaseCount; ++p) {
    const std::string name(frame_phase_name(static_cast<FramePhase>(p)));
    const size_t i = static_cast<size_t>(p);
    const double ms = meter.seconds(p) / n * 1e3;
    const double allocs = static_cast<double>(meter.allocations(p)) / n;
    const double c_allocs = static_cast<double>(meter.c_allocations(p)) / n;
    total += ms;
    state.counters[name + "_ms"] = ms;
    state.counters[name + "_allocs"] = allocs;
    if (split) {
      row.ours[i] = meter.ours(p) / n * 1e3;
      row.waits[i] = meter.waits(p) / n * 1e3;
    }
    row.allocs[i] = std::max(row.allocs[i], allocs);
    // The C allocations that are not operator new's: the driver's and the other C libraries'.
    row.c_allocs[i] = std::max(row.c_allocs[i], c_allocs - allocs);
  }
  state.counters["fps"] = 1e3 / total;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  const gl::FrameStats& stats = g->game->render().stats();
  row.draw_calls = stats.draw_calls;
  row.triangles = stats.triangles;
  if (split) {
    row.have_split = true;
  } else {
    row.fps = 1e3 / total;
    row.cpu_ms = cpu / n * 1e3;
    row.have_fps = true;
  }
}

void arguments(benchmark::internal::Benchmark* b) {
  for (int scene : {6, 7, 8, 9, 11, 12, 13})
    for (int quality : {0, 1, 2, 5}) b->Args({scene, quality});
}

void BM_WindowFrame(benchmark::State& state) {
  run_frames(state, false);
}
BENCHMARK(BM_WindowFrame)->Apply(arguments)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_WindowPhases(benchmark::State& state) {
  run_frames(state, true);
}
BENCHMARK(BM_WindowPhases)->Apply(arguments)->Unit(benchmark::kMillisecond)->Iterations(60);

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void print_table(const std::string& load_before) {
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf(
      "\n1280 x 720 window, FPV camera, HUD shown; llvmpipe threads %s; load average before %s, "
      "after %s\n"
      "fps: whole frames as the loop runs them; cpu: CPU ms a frame of all threads in those "
      "frames.\nSplit (ms a frame, GL work finished in its phase):\n"
      "each phase is ours + the driver's wait for its rasterisers; 'driver' sums the waits.\n"
      "Allocations a frame on the main thread: ours (operator new) by phase, and the driver's\n"
      "(C allocations of the driver and the other C libraries) over the whole frame.\n\n",
      threads ? threads : "(Mesa's default)", load_before.c_str(), load_average().c_str());
  std::printf(
      "scene q    fps    cpu |  sim audio     draw (wait)       ui (wait)  present (wait) events | "
      "driver | calls   tris | ours: sim aud drw  ui pre evt | driver\n");
  for (const auto& [key, r] : table()) {
    const auto ms = [&](int p) {
      return r.ours[static_cast<size_t>(p)] + r.waits[static_cast<size_t>(p)];
    };
    const auto wait = [&](int p) { return r.waits[static_cast<size_t>(p)]; };
    double driver = 0, driver_allocs = 0;
    for (int p = 0; p < kFramePhaseCount; ++p) {
      driver += wait(p);
      driver_allocs += r.c_allocs[static_cast<size_t>(p)];
    }
    std::printf(
        "%5d %d %6.1f %6.1f | %4.2f %5.2f %6.2f (%5.2f) %6.2f (%5.2f) %6.2f (%5.2f) %6.2f | %6.2f |"
        " %5d %6lld |     ",
        key.first, key.second, r.have_fps ? r.fps : 0.0, r.cpu_ms, ms(1), ms(2), ms(3), wait(3),
        ms(4), wait(4), ms(5), wait(5), ms(0), driver, r.draw_calls,
        static_cast<long long>(r.triangles));
    for (int p : {1, 2, 3, 4, 5, 0}) std::printf(" %3.0f", r.allocs[static_cast<size_t>(p)]);
    std::printf(" | %6.1f\n", driver_allocs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The software renderer on 4 threads, as the frame-rate goal is set.
  setenv("LP_NUM_THREADS", "4", 0);
  const std::string load_before = load_average();
  bench::count_allocations_on_this_thread();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  print_table(load_before);
  g_game.reset();
  benchmark::Shutdown();
  return 0;
}
