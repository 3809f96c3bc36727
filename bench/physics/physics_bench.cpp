// The cost of a fixed step: one box resting on a 257 × 257 height field, through the engine
// (a scene with its PhysicsWorld) and in a bare Bullet world of the same content, in one run.
// Also one downward ray cast on that terrain, both ways; and a step with one ray among a grove
// of static colliders, where the engine's share is what it does per collider (the bare grove
// gets the engine's Bullet settings, so the ratio is that share alone), and the grove's teardown.
// The ratios are printed at the end.
//
// Both worlds keep the box awake (our velocity update runs every step, so the engine's bodies
// never sleep), so the bare world does the same work rather than sleeping after two seconds.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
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
  const uint64_t before = bench::thread_allocations();
  for (auto _ : state) w.scene->fixed_step(kDt);
  state.counters["allocs/step"] = static_cast<double>(bench::thread_allocations() - before) /
                                  static_cast<double>(std::max<int64_t>(state.iterations(), 1));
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

// A grove: a number of trees (the benchmark's argument) of a capsule trunk and, on a child
// object, a sphere crown, on a grid over a slab; above it one box body spinning in place,
// without gravity, touching nothing. 1 + 2 × trees colliders: 75, 1000 and 4000 trees give
// about 150, 2000 and 8000.
constexpr float kTreeSpacing = 8;  // m
constexpr float kTrunkRadius = 0.3f, kTrunkHeight = 6, kCrownRadius = 2;
const Vec3 kFlyer{1, 20, 1};
const Vec3 kSpin{0.5f, 2, 0.3f};  // rad/s

Vec3 tree_position(int i, int trees) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(trees))));
  return {(i % side - side / 2) * kTreeSpacing, kTrunkHeight / 2,
          (i / side - side / 2) * kTreeSpacing};
}

struct EngineGrove {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene* scene = nullptr;
  Rigidbody* flyer = nullptr;

  explicit EngineGrove(int trees) {
    install_physics(engine);
    engine.set_scene_builder([](Engine& e, int index, std::string&) {
      auto s = std::make_unique<Scene>(e, index, "grove");
      e.add_modules(*s);
      return s;
    });
    engine.load_now(0);
    scene = engine.scene();
    GameObject& ground = scene->create("Ground");
    ground.set_position({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {1000, 1, 1000};
    for (int i = 0; i < trees; ++i) {
      GameObject& tree = scene->create("Tree");
      tree.set_position(tree_position(i, trees));
      auto& trunk = tree.add<CapsuleCollider>();
      trunk.radius = kTrunkRadius;
      trunk.height = kTrunkHeight;
      GameObject& crown = scene->create("Crown", &tree);
      crown.set_local_position({0, kTrunkHeight / 2, 0});
      crown.add<SphereCollider>().radius = kCrownRadius;
    }
    GameObject& o = scene->create("Flyer");
    o.set_position(kFlyer);
    o.add<BoxCollider>();
    flyer = &o.add<Rigidbody>();
    flyer->set_use_gravity(false);
    flyer->set_angular_drag(0);
    flyer->set_angular_velocity(kSpin);
    scene->fixed_step(kDt);
  }
};

struct BareGrove {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  btBoxShape box_shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> flyer;

  explicit BareGrove(int trees) {
    world.setGravity(btVector3(0, 0, 0));
    world.setForceUpdateAllAabbs(false);
    add_static(std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500)), {0, -0.5f, 0});
    for (int i = 0; i < trees; ++i) {
      const Vec3 p = tree_position(i, trees);
      add_static(std::make_unique<btCapsuleShape>(kTrunkRadius, kTrunkHeight - 2 * kTrunkRadius),
                 p);
      add_static(std::make_unique<btSphereShape>(kCrownRadius), p + Vec3(0, kTrunkHeight / 2, 0));
    }
    btVector3 inertia;
    box_shape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box_shape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(kFlyer.x, kFlyer.y, kFlyer.z));
    flyer = std::make_unique<btRigidBody>(info);
    flyer->setFlags(0);
    flyer->setAngularVelocity(btVector3(kSpin.x, kSpin.y, kSpin.z));
    world.addRigidBody(flyer.get());
    flyer->forceActivationState(DISABLE_DEACTIVATION);
  }
  ~BareGrove() {
    world.removeRigidBody(flyer.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void add_static(std::unique_ptr<btCollisionShape> shape, Vec3 at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(at.x, at.y, at.z));
    object->setWorldTransform(t);
    world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::DefaultFilter);
    object->setActivationState(ISLAND_SLEEPING);
    shapes.push_back(std::move(shape));
    statics.push_back(std::move(object));
  }
  // The closest static surface straight below the flyer, metres.
  float ground_distance() const {
    const btVector3 from = flyer->getWorldTransform().getOrigin();
    const btVector3 to = from - btVector3(0, 1000, 0);
    btCollisionWorld::ClosestRayResultCallback down(from, to);
    down.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
    down.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the engine's
    world.rayTest(from, to, down);
    return down.m_closestHitFraction * 1000;
  }
};

void grove_counters(benchmark::State& state, uint64_t allocations) {
  steps_per_second(state);
  state.counters["colliders"] = static_cast<double>(1 + 2 * state.range(0));
  state.counters["allocs/step"] = static_cast<double>(allocations) /
                                  static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_EngineGroveStepWithRay(benchmark::State& state) {
  EngineGrove g(static_cast<int>(state.range(0)));
  auto* physics = g.scene->module<PhysicsWorld>();
  RaycastHit hit;
  const uint64_t before = bench::thread_allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        physics->raycast(g.flyer->object().position(), {0, -1, 0}, 1000, hit, g.flyer));
    g.scene->fixed_step(kDt);
  }
  const uint64_t allocations = bench::thread_allocations() - before;
  if (std::abs(g.flyer->object().position().y - kFlyer.y) > 1e-3f)
    state.SkipWithError("the flyer moved off its spot");
  grove_counters(state, allocations);
}
BENCHMARK(BM_EngineGroveStepWithRay)->Arg(75)->Arg(1000)->Arg(4000);

void BM_BareBulletGroveStepWithRay(benchmark::State& state) {
  BareGrove g(static_cast<int>(state.range(0)));
  const uint64_t before = bench::thread_allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.ground_distance());
    g.world.stepSimulation(kDt, 0);
  }
  grove_counters(state, bench::thread_allocations() - before);
}
BENCHMARK(BM_BareBulletGroveStepWithRay)->Arg(75)->Arg(1000)->Arg(4000);

// The scene's teardown, which removes its colliders one by one: only the engine's end is timed,
// and the time per collider stays flat as the grove grows.
void BM_EngineGroveTeardown(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<EngineGrove>(trees);
    state.ResumeTiming();
    g.reset();
  }
  state.counters["per collider"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (2.0 * trees + 2),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineGroveTeardown)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The console report, then each engine figure against its bare Bullet reference.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for the benchmark.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool single = r.run_type == Run::RT_Iteration;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (single || median)
        seconds_[r.run_name.function_name +
                 (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ratio("BM_EngineStep", "BM_BareBulletStep", "step");
    ratio("BM_EngineRaycast", "BM_BareBulletRaycast", "ray cast");
    for (const char* trees : {"/75", "/1000", "/4000"})
      ratio(std::string("BM_EngineGroveStepWithRay") + trees,
            std::string("BM_BareBulletGroveStepWithRay") + trees,
            (std::string("grove step with a ray, trees ") + (trees + 1)).c_str());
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
  uptilt::bench::count_allocations_on_this_thread();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
