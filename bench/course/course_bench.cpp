// The generated course (build index 12) over 1000 seeds, one seed per iteration, so every
// figure reads per seed:
//   BM_GenerationRun      the course generator's whole run (trees, gates, quad start, ground
//                         camera, flag, cone line) in a freshly loaded scene 12 whose generator
//                         has not run yet, its physics world already built;
//   BM_SceneLoad          Engine::load_now(12): the whole scene built and started, course
//                         included, as a new seed's reload does;
//   BM_SceneLoadNoCourse  the same scene with its generator switched off: the reference that
//                         the course adds to.
// Only the measured part is timed: a fresh engine before it, its teardown after.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/bench_game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/json_fields.h"
#include "platform/scenes/loader.h"
#include "prefs/keys.h"

namespace {

using namespace uptilt;

constexpr int kScene = 12;
constexpr int kSeeds = 1000;
constexpr const char* kFile = UPTILT_BENCH_ASSET_DIR "/scenes/12_generated.json";
constexpr const char* kGenerator = "Course generator";

// Scene 12's text with the generator's object inactive, so its run waits for a test to switch
// it on.
const std::string& scene_without_course() {
  static const std::string text = [] {
    std::ifstream in(kFile);
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json doc = Json::parse(buffer.str());
    for (Json& o : doc["objects"])
      if (o.value("name", "") == kGenerator) o["active"] = false;
    return doc.dump();
  }();
  return text;
}

struct Game {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::string error;

  explicit Game(bool with_course) {
    bench::set_up_as_game(engine);
    if (!with_course)
      engine.set_scene_builder([](Engine& e, int index, std::string& why) {
        return bench::scene_loader().build_from_text(e, index, scene_without_course(), kFile, why);
      });
  }
  bool load(int seed) {
    prefs.write(keys::random_seed, keys::default_random_seed + seed);
    return engine.load_now(kScene, &error);
  }
};

void load_scene(benchmark::State& state, bool with_course) {
  int seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(with_course);
    state.ResumeTiming();
    const bool loaded = game->load(seed++);
    state.PauseTiming();
    if (!loaded) {
      state.SkipWithError(game->error.c_str());
      break;
    }
    game.reset();
    state.ResumeTiming();
  }
}

void BM_SceneLoad(benchmark::State& state) {
  load_scene(state, true);
}
BENCHMARK(BM_SceneLoad)->Iterations(kSeeds)->Unit(benchmark::kMillisecond);

void BM_SceneLoadNoCourse(benchmark::State& state) {
  load_scene(state, false);
}
BENCHMARK(BM_SceneLoadNoCourse)->Iterations(kSeeds)->Unit(benchmark::kMillisecond);

void BM_GenerationRun(benchmark::State& state) {
  int seed = 0;
  int64_t gates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(false);
    if (!game->load(seed++)) {
      state.SkipWithError(game->error.c_str());
      break;
    }
    GameObject* generator = game->engine.scene()->find_any(kGenerator);
    // The world builds its shapes at the first ray or step after a load; that belongs to the
    // load, not to the run.
    RaycastHit hit;
    game->engine.scene()->module<PhysicsWorld>()->raycast({0, 99, 0}, {0, -1, 0}, 1, hit);
    state.ResumeTiming();
    generator->set_active(true);  // awake: the whole run
    state.PauseTiming();
    for (int k = 1; game->engine.scene()->find_any("Gate " + std::to_string(k)); ++k) ++gates;
    game.reset();
    state.ResumeTiming();
  }
  state.counters["gates_per_seed"] = static_cast<double>(gates) / kSeeds;
}
BENCHMARK(BM_GenerationRun)->Iterations(kSeeds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
