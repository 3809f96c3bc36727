// The cost of a fixed step: one box resting on a 257 × 257 height field, through the engine
// (a scene with its PhysicsWorld) and in a bare Bullet world of the same content, in one run.
// Also one downward ray cast on that terrain, both ways. The ratios are printed at the end.
//
// Both worlds keep the box awake (our velocity update runs every step, so the engine's bodies
// never sleep), so the bare world does the same work rather than sleeping after two seconds.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"

namespace {

using namespace uptilt;

constexpr int kSide = 257;
constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 250;
const Vec3 kSize{512, 40, 512};
const Vec3 kCorner{-256, 0, -256};
constexpr int32_t kSeed = 11;
constexpr float kAmplitude = 0.3f;
constexpr float kFeature = 64;

// The engine side: a scene with a Terrain and one box body.
struct EngineWorld {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene* scene = nullptr;
  Rigidbody* box = nullptr;
  Terrain* terrain = nullptr;

  EngineWorld() {
    install_physics(engine);
    engine.set_scene_builder([](Engine& e, int index, std::string&) {
      auto s = std::make_unique<Scene>(e, index, "bench");
      e.add_modules(*s);
      return s;
    });
    engine.load_now(0);
    scene = engine.scene();
    GameObject& land = scene->create("Terrain");
    land.set_position(kCorner);
    terrain = &land.add<Terrain>();
    terrain->size = kSize;
    terrain->resolution = kSide;
    terrain->relief_seed = kSeed;
    terrain->relief_amplitude = kAmplitude;
    terrain->relief_scale = kFeature;
    terrain->generate();
    land.add<TerrainCollider>();
    GameObject& o = scene->create("Box");
    o.set_position({0, terrain->height_at(0, 0) + 0.6f, 0});
    o.add<BoxCollider>();
    box = &o.add<Rigidbody>();
    for (int i = 0; i < kSettleSteps; ++i) scene->fixed_step(kDt);
  }
  bool resting() const {
    const Vec3 p = box->object().position();
    return std::abs(p.y - terrain->height_at(p.x, p.z)) < 1.5f;
  }
};

// The same content straight in Bullet.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<float> heights;
  std::unique_ptr<btHeightfieldTerrainShape> field;
  btCollisionObject ground;
  btBoxShape box_shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> box;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    heights.resize(static_cast<size_t>(kSide) * kSide);
    const float dx = kSize.x / (kSide - 1), dz = kSize.z / (kSide - 1);
    for (int iz = 0; iz < kSide; ++iz)
      for (int ix = 0; ix < kSide; ++ix)
        heights[static_cast<size_t>(iz) * kSide + ix] =
            terrain_relief(kSeed, kAmplitude, kFeature, ix * dx, iz * dz);
    float lo = heights[0], hi = heights[0];
    for (float h : heights) lo = std::min(lo, h), hi = std::max(hi, h);
    field =
        std::make_unique<btHeightfieldTerrainShape>(kSide, kSide, heights.data(), lo, hi, 1, false);
    field->setLocalScaling(btVector3(dx, kSize.y, dz));
    field->buildAccelerator();
    ground.setCollisionShape(field.get());
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(kCorner.x + kSize.x / 2, kCorner.y + (lo + hi) / 2 * kSize.y,
                           kCorner.z + kSize.z / 2));
    ground.setWorldTransform(at);
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::DefaultFilter);

    btVector3 inertia;
    box_shape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box_shape, inertia);
    box = std::make_unique<btRigidBody>(info);
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(0, surface(0, 0) + 0.6f, 0));
    box->setWorldTransform(start);
    world.addRigidBody(box.get());
    box->forceActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kDt, 0);
  }
  ~BareWorld() {
    world.removeRigidBody(box.get());
    world.removeCollisionObject(&ground);
  }
  float surface(float x, float z) const {
    btCollisionWorld::ClosestRayResultCallback down(btVector3(x, 1000, z), btVector3(x, -1000, z));
    world.rayTest(down.m_rayFromWorld, down.m_rayToWorld, down);
    return down.m_hitPointWorld.y();
  }
  bool resting() const {
    const btVector3 p = box->getWorldTransform().getOrigin();
    return std::abs(p.y() - surface(p.x(), p.z())) < 1.5f;
  }
};

void steps_per_second(benchmark::State& state) {
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EngineStep(benchmark::State& state) {
  EngineWorld w;
  for (auto _ : state) w.scene->fixed_step(kDt);
  if (!w.resting()) state.SkipWithError("the box left the terrain");
  steps_per_second(state);
}
BENCHMARK(BM_EngineStep);

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld w;
  for (auto _ : state) w.world.stepSimulation(kDt, 0);
  if (!w.resting()) state.SkipWithError("the box left the terrain");
  steps_per_second(state);
}
BENCHMARK(BM_BareBulletStep);

void BM_EngineRaycast(benchmark::State& state) {
  EngineWorld w;
  auto* physics = w.scene->module<PhysicsWorld>();
  RaycastHit hit;
  float x = -200;
  for (auto _ : state) {
    x = x > 200 ? -200 : x + 0.37f;
    benchmark::DoNotOptimize(physics->raycast({x, 99, 30}, {0, -1, 0}, 1e9f, hit));
  }
}
BENCHMARK(BM_EngineRaycast);

void BM_BareBulletRaycast(benchmark::State& state) {
  BareWorld w;
  float x = -200;
  for (auto _ : state) {
    x = x > 200 ? -200 : x + 0.37f;
    btCollisionWorld::ClosestRayResultCallback down(btVector3(x, 99, 30), btVector3(x, -99, 30));
    w.world.rayTest(down.m_rayFromWorld, down.m_rayToWorld, down);
    benchmark::DoNotOptimize(down.m_closestHitFraction);
  }
}
BENCHMARK(BM_BareBulletRaycast);

// The console report, then each engine figure against its bare Bullet reference.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for the benchmark.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool single = r.run_type == Run::RT_Iteration;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (single || median) seconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ratio("BM_EngineStep", "BM_BareBulletStep", "step");
    ratio("BM_EngineRaycast", "BM_BareBulletRaycast", "ray cast");
    ConsoleReporter::Finalize();
  }

 private:
  void ratio(const std::string& ours, const std::string& bare, const char* what) {
    auto a = seconds_.find(ours), b = seconds_.find(bare);
    if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    GetOutputStream() << "engine / bare Bullet time per " << what << ": " << a->second / b->second
                      << "\n";
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
