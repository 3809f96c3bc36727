// The meadow (build index 8) with the quad in flight, in one run:
//   BM_MeadowFlightStep            one frame of the real game at 0.02 s, which holds one fixed
//                                  step: input, every fixed_update (the flight model with its
//                                  ground-effect ray, the HUD, the touch sticks), the physics
//                                  step with our velocity rule, CCD sweep and events, every
//                                  update;
//   BM_MeadowBareBulletStep        the same colliders and one flying box in a bare Bullet world,
//                                  thrust and drag applied by hand, one stepSimulation;
//   BM_MeadowBareBulletStepWithRay as above plus the flight model's one downward ray;
//   BM_MeadowSceneLoad             Engine::load_now(8): the whole scene built and started.
// The engine / bare ratios are printed at the end, against both bare figures.
//
// The quad starts at 150 m with the throttle held, so it climbs to the 200 m ceiling and hovers
// there, touching nothing: the steps measure flying, not contact solving.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "common/bench_game.h"
#include "flight/addforce.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/json_fields.h"
#include "prefs/keys.h"

namespace {

using namespace uptilt;

constexpr int kMeadow = 8;
constexpr float kDt = 0.02f;             // s: one frame, one fixed step
constexpr float kStartHeight = 150;      // m, world y
constexpr float kYawStick = 0.2f;        // a slow turn, so the attitude keeps changing
constexpr float kAirborne = 2;           // m above the ground that counts as flying
constexpr float kThrottleStep = 0.02f;   // keyboard throttle per step with W held
constexpr float kStepFactor = kDt * 60;  // the flight model's deltatid
constexpr float kRayLift = 0.1f;         // m: the flight model's ray starts this far up
constexpr float kRayLength = 1000;       // m, past everything in the scene

btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btTransform to_bt(Quat q, Vec3 p) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), to_bt(p));
}

// The game as main() sets it up, with the settings of a keyboard pilot in acro mode.
struct Meadow {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::string error;

  Meadow() {
    prefs.write(keys::keyboardinput, keys::input_keyboard);
    prefs.write(keys::stabilizer, keys::stabilizer_acro);
    bench::set_up_as_game(engine);
  }
  bool load() { return engine.load_now(kMeadow, &error); }
  // Loaded, the quad lifted and the sticks held; false with `error` when the load failed.
  bool take_off() {
    if (!load()) return false;
    const Vec3 p = quad().position();
    quad().set_position({p.x, kStartHeight, p.z});
    input.set_key(Key::w, true);
    input.set_axis("LeftHorizontal", kYawStick);
    return true;
  }
  void frame() {
    input.begin_frame(kDt);
    engine.run_frame(kDt);
  }
  GameObject& quad() const { return *engine.scene()->find("qav250"); }
  float height() const {
    const Vec3 p = quad().position();
    return p.y - engine.scene()->find("Terrain")->get<Terrain>()->height_at(p.x, p.z);
  }
  // Empty while the quad flies in the scene it took off in, else what went wrong.
  std::string trouble() const {
    if (engine.scene()->steps_in_scene() != engine.fixed_step_count()) return "the scene reloaded";
    const auto die = read_field(*quad().get<addforce>(), "diecounter");
    if (!die || *die != 0) return "the quad crashed";
    if (height() < kAirborne) return "the quad is not airborne";
    return {};
  }
};

// Parts of a body's shape (the world may not have sorted them out before the first step).
bool below_body(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->get<Rigidbody>()) return true;
  return false;
}

// The meadow's colliders as plain Bullet code would build them, with our settings: gravity of
// the flight start-up, no damping, no gyroscopic term, never sleeping, and Bullet's own CCD on
// the quad where the engine sweeps a sphere.
struct BareMeadow {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::vector<float>> heights;  // per terrain; the shapes read them in place
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::unique_ptr<btRigidBody> quad;
  float thrust_rate = 0;  // N at full throttle per deltatid
  float ceiling = 0;      // m: no thrust at or above
  float drag = 0;         // 1/s
  float throttle = 0;

  explicit BareMeadow(const Meadow& m) {
    const Scene& scene = *m.engine.scene();
    world.setGravity(to_bt(scene.module<PhysicsWorld>()->gravity()));
    world.setForceUpdateAllAabbs(false);
    for (GameObject* o : scene.objects())
      for (const auto& c : o->components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()))
          if (col->active_and_enabled() && !below_body(*o)) add_static(*col);
    add_quad(m.quad());
  }
  ~BareMeadow() {
    world.removeRigidBody(quad.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  void add_static(const Collider& c) {
    const GameObject& o = c.object();
    btTransform at = to_bt(o.rotation(), o.transform_point(c.center));
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      shape = std::make_unique<btBoxShape>(to_bt(box->scaled_size() * 0.5f));
    } else if (const auto* ball = dynamic_cast<const SphereCollider*>(&c)) {
      shape = std::make_unique<btSphereShape>(ball->scaled_radius());
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float r = cap->scaled_radius(), h = std::max(cap->scaled_height() - 2 * r, 0.0f);
      if (cap->axis() == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
      if (cap->axis() == 1) shape = std::make_unique<btCapsuleShape>(r, h);
      if (cap->axis() == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
    } else if (const auto* land = dynamic_cast<const TerrainCollider*>(&c);
               land && land->terrain()) {
      // Bullet centres a height field on its bounds; the samples stay normalised 0 … 1.
      const Terrain& t = *land->terrain();
      const int n = t.side();
      heights.push_back(t.heights);
      const float lo = t.min_height(), hi = t.max_height();
      auto field = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.back().data(), lo, hi,
                                                               1, false);
      field->setLocalScaling(btVector3(t.size.x / (n - 1), t.size.y, t.size.z / (n - 1)));
      field->buildAccelerator();
      shape = std::move(field);
      at.setIdentity();
      at.setOrigin(
          to_bt(o.position() + Vec3(t.size.x / 2, (lo + hi) / 2 * t.size.y, t.size.z / 2)));
    }
    if (!shape) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(at);
    if (c.is_trigger) {
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::DefaultFilter);
    } else {
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::DefaultFilter);
    }
    // Statics sleep and keep their bounds, as in our world: the reference is the best bare
    // Bullet can do with this content, not Bullet's defaults.
    object->setActivationState(ISLAND_SLEEPING);
    shapes.push_back(std::move(shape));
    statics.push_back(std::move(object));
  }

  // One box with the engine body's mass and inertia, where the engine's quad starts.
  void add_quad(const GameObject& o) {
    const Rigidbody& rb = *o.get<Rigidbody>();
    const Vec3 half = o.get<BoxCollider>()->scaled_size() * 0.5f;
    shapes.push_back(std::make_unique<btBoxShape>(to_bt(half)));
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, shapes.back().get(),
                                                  to_bt(rb.inertia()));
    info.m_startWorldTransform = to_bt(o.rotation(), rb.world_center_of_mass());
    quad = std::make_unique<btRigidBody>(info);
    quad->setFlags(0);
    const float r = std::min({half.x, half.y, half.z});
    quad->setCcdMotionThreshold(r);
    quad->setCcdSweptSphereRadius(r);
    world.addRigidBody(quad.get());
    quad->forceActivationState(DISABLE_DEACTIVATION);
    addforce& flight = *o.get<addforce>();
    thrust_rate = read_field(flight, "throttlerate")->get<float>();
    ceiling = read_field(flight, "ceiling")->get<float>();
    drag = rb.drag();
  }

  // The flight model's thrust with W held (relative up force below the ceiling) and our linear
  // drag, then one Bullet step.
  void step() {
    throttle = std::min(throttle + kThrottleStep, 1.0f);
    const btTransform& t = quad->getWorldTransform();
    if (t.getOrigin().y() < ceiling)
      quad->applyCentralForce(t.getBasis() * btVector3(0, throttle * thrust_rate * kStepFactor, 0));
    quad->setLinearVelocity(quad->getLinearVelocity() * std::max(0.0f, 1 - drag * kDt));
    world.stepSimulation(kDt, 0);
  }
  // The closest static surface below the quad along its down axis, metres from the quad.
  float ground_distance() const {
    const btTransform& t = quad->getWorldTransform();
    const btVector3 from = t.getOrigin() + btVector3(0, kRayLift, 0);
    const btVector3 to = from - t.getBasis().getColumn(1) * kRayLength;
    btCollisionWorld::ClosestRayResultCallback down(from, to);
    down.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;  // not the quad itself
    world.rayTest(from, to, down);
    return down.hasHit() ? down.m_closestHitFraction * kRayLength - kRayLift : INFINITY;
  }
};

void per_second(benchmark::State& state, const char* name, double count) {
  state.counters[name] = benchmark::Counter(count, benchmark::Counter::kIsRate);
}

void BM_MeadowFlightStep(benchmark::State& state) {
  Meadow m;
  if (!m.take_off()) return state.SkipWithError(m.error.c_str());
  const int64_t steps_before = m.engine.fixed_step_count();
  const uint64_t allocations_before = bench::thread_allocations();
  for (auto _ : state) m.frame();
  const uint64_t allocations = bench::thread_allocations() - allocations_before;
  if (const std::string why = m.trouble(); !why.empty()) return state.SkipWithError(why.c_str());
  // Each frame of 0.02 s holds one fixed step: heap allocations of the whole frame, ours.
  state.counters["allocs/frame"] = static_cast<double>(allocations) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  per_second(state, "steps/s", static_cast<double>(m.engine.fixed_step_count() - steps_before));
  per_second(state, "frames/s", static_cast<double>(state.iterations()));
  state.counters["height_m"] = m.height();
}
BENCHMARK(BM_MeadowFlightStep)->Unit(benchmark::kMicrosecond);

void bare_flight(benchmark::State& state, bool with_ray) {
  Meadow m;
  if (!m.take_off()) return state.SkipWithError(m.error.c_str());
  BareMeadow w(m);
  for (auto _ : state) {
    w.step();
    if (with_ray) benchmark::DoNotOptimize(w.ground_distance());
  }
  const float height = w.ground_distance();
  if (height < kAirborne) return state.SkipWithError("the bare quad is not airborne");
  per_second(state, "steps/s", static_cast<double>(state.iterations()));
  state.counters["height_m"] = height;
}

void BM_MeadowBareBulletStep(benchmark::State& state) {
  bare_flight(state, false);
}
BENCHMARK(BM_MeadowBareBulletStep)->Unit(benchmark::kMicrosecond);

void BM_MeadowBareBulletStepWithRay(benchmark::State& state) {
  bare_flight(state, true);
}
BENCHMARK(BM_MeadowBareBulletStepWithRay)->Unit(benchmark::kMicrosecond);

// Only load_now is timed: a fresh engine before it, its teardown after.
void BM_MeadowSceneLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<Meadow>();
    state.ResumeTiming();
    const bool loaded = m->load();
    state.PauseTiming();
    if (!loaded) {
      state.SkipWithError(m->error.c_str());
      break;
    }
    m.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MeadowSceneLoad)->Unit(benchmark::kMillisecond);

// The console report, then the engine's step against each bare Bullet reference.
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
    ratio("BM_MeadowBareBulletStep", "bare Bullet step");
    ratio("BM_MeadowBareBulletStepWithRay", "(bare Bullet step + ray)");
    ConsoleReporter::Finalize();
  }

 private:
  void ratio(const std::string& bare, const char* what) {
    auto a = seconds_.find("BM_MeadowFlightStep"), b = seconds_.find(bare);
    if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
    GetOutputStream() << "engine step / " << what << ": " << a->second / b->second << "\n";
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
