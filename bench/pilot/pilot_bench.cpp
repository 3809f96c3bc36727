// The demo pilot over 1000 generated courses (scene 12, seeds 1 … 1000), each flown headless
// in-process on the default settings in a fresh engine, as `uptilt --headless --demo --seed S`
// does. One iteration is the whole set; the counters report:
//   seconds        wall-clock time of the 1000 races (scene loads included)
//   median_race_s  median race time of the finished courses (game seconds, as the Timer shows)
//   finished_pct   courses finished without a crash, per cent
// The seeds that were not finished cleanly are printed with their result.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "demo_game.h"

namespace {

using namespace uptilt;

constexpr int kSeeds = 1000;

void BM_DemoThousandSeeds(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<float> times;
    std::vector<std::pair<int, std::string>> failed;
    const auto begin = std::chrono::steady_clock::now();
    for (int seed = 1; seed <= kSeeds; ++seed) {
      testing::DemoGame game(UPTILT_BENCH_ASSET_DIR);
      DemoSettings s;
      s.scene = 12;
      s.seed = seed;
      const DemoResult r = game.fly(s);
      if (r.finished && r.crashes == 0)
        times.push_back(r.time);
      else
        failed.emplace_back(seed, demo_json(r));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["seconds"] = seconds;
    state.counters["median_race_s"] = median;
    state.counters["finished_pct"] = 100.0 * static_cast<double>(times.size()) / kSeeds;
    for (const auto& [seed, json] : failed)
      std::fprintf(stderr, "seed %d: %s\n", seed, json.c_str());
  }
}
BENCHMARK(BM_DemoThousandSeeds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
