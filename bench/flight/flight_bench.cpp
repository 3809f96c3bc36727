// One fixed step of the real game, flying and resting, in three scenes: the island (build
// index 7), the meadow (8) and the generated course (12, one fixed seed). For each scene and pose:
//   BM_GameStep/<scene>/<pose>              one frame of the real game at 0.02 s, which holds one
//                                           fixed step: input, every fixed_update (the flight
//                                           model with its ground-effect ray, the HUD, the touch
//                                           sticks), the physics step with our velocity rule,
//                                           CCD sweep and events, every update;
//   BM_BareBulletStep/<scene>/<pose>        the same colliders and one box for the quad in a bare
//                                           Bullet world configured as ours, thrust and drag
//                                           applied by hand, one stepSimulation;
//   BM_BareBulletStepWithRay/<scene>/<pose> as above plus the flight model's one downward ray,
//                                           cast as our world casts it;
//   BM_PhysicsStep/<scene>/<pose>           the engine's physics alone in the loaded scene: the
//                                           bare world's thrust through the Rigidbody, one
//                                           PhysicsWorld step and the flight model's ray through
//                                           PhysicsWorld::raycast, no script running;
//   BM_MeadowSceneLoad                      Engine::load_now(8): the whole scene built and
//                                           started.
// The ratios to the bare figures are printed at the end: the game frame against both, the
// physics step against bare Bullet with the ray.
//
// Flying: the quad starts at 150 m with the throttle held, so it climbs to the 200 m ceiling and
// hovers there, touching nothing. Resting: the quad is left where the scene puts it, throttle
// at zero, and has settled on its start place before the timing begins: it is in contact every
// step. The bare box starts where the game's quad came to rest and settles as long again
// (Bullet's own height field lets a box dropped from the start place sink through it).

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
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
constexpr int kSeed = 7;                 // scene 12's course: default seed + this
constexpr float kDt = 0.02f;             // s: one frame, one fixed step
constexpr float kStartHeight = 150;      // m, world y
constexpr float kYawStick = 0.2f;        // a slow turn, so the attitude keeps changing
constexpr float kAirborne = 2;           // m above the ground that counts as flying
constexpr float kStill = 0.05f;          // m/s: slower than this counts as resting
constexpr int kSettleSteps = 150;        // 3 s for a resting quad to come to rest
constexpr float kThrottleStep = 0.02f;   // keyboard throttle per step with W held
constexpr float kStepFactor = kDt * 60;  // the flight model's deltatid
constexpr float kRayLift = 0.1f;         // m: the flight model's ray starts this far up
constexpr float kRayLength = 1000;       // m, past everything in the scene

enum class Pose { flying, resting };

struct SceneCase {
  int index;
  const char* name;
};
constexpr SceneCase kScenes[] = {{7, "island"}, {kMeadow, "meadow"}, {12, "course"}};

const char* pose_name(Pose pose) {
  return pose == Pose::flying ? "flying" : "resting";
}

btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btTransform to_bt(Quat q, Vec3 p) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), to_bt(p));
}

// The game as main() sets it up, with the settings of a keyboard pilot in acro mode.
struct Game {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  int scene_index;
  Pose pose = Pose::flying;
  std::string error;

  explicit Game(int index) : scene_index(index) {
    prefs.write(keys::keyboardinput, keys::input_keyboard);
    prefs.write(keys::stabilizer, keys::stabilizer_acro);
    prefs.write(keys::random_seed, keys::default_random_seed + kSeed);
    bench::set_up_as_game(engine);
  }
  bool load() { return engine.load_now(scene_index, &error); }
  // Loaded and set up for the pose (flying: lifted, the sticks held; resting: settled); false
  // with `error` when the load failed.
  bool prepare(Pose p) {
    pose = p;
    if (!load()) return false;
    if (pose == Pose::resting) {
      for (int i = 0; i < kSettleSteps; ++i) frame();
      return true;
    }
    const Vec3 at = quad().position();
    quad().set_position({at.x, kStartHeight, at.z});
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
  // Empty while the quad flies (or rests) in the scene it started in, else what went wrong.
  std::string trouble() const {
    if (engine.scene()->steps_in_scene() != engine.fixed_step_count()) return "the scene reloaded";
    const auto die = read_field(*quad().get<addforce>(), "diecounter");
    if (!die || *die != 0) return "the quad crashed";
    if (pose == Pose::flying && height() < kAirborne) return "the quad is not airborne";
    if (pose == Pose::resting &&
        (height() >= kAirborne || glm::length(quad().get<Rigidbody>()->velocity()) > kStill))
      return "the quad is not resting";
    return {};
  }
};

// A box as our world builds one: a thin box gets a smaller margin, and box pairs clip faces.
std::unique_ptr<btBoxShape> box_shape(Vec3 half) {
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  box->initializePolyhedralFeatures();
  return box;
}

// The flight model's thrust with W held: the throttle climbs a keyboard step each step and
// pushes along the body's up axis below the ceiling, N per deltatid.
struct HeldThrust {
  float rate = 0;
  float ceiling = 0;  // m: no thrust at or above
  float throttle = 0;
  bool held = false;

  HeldThrust(addforce& flight, bool held_now, float start)
      : rate(read_field(flight, "throttlerate")->get<float>()),
        ceiling(read_field(flight, "ceiling")->get<float>()),
        throttle(start),
        held(held_now) {}
  float next(float height) {
    if (held) throttle = std::min(throttle + kThrottleStep, 1.0f);
    return height < ceiling ? throttle * rate * kStepFactor : 0;
  }
};

// Parts of a body's shape (the world may not have sorted them out before the first step).
bool below_body(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->get<Rigidbody>()) return true;
  return false;
}

// A scene's colliders as plain Bullet code would build them, configured as our world: gravity
// of the flight start-up, no damping, no gyroscopic term, never sleeping, the polyhedral
// box-box test, no turning push-out, and Bullet's own CCD on the quad where the engine sweeps
// its parts. Our own terrain contacts are not Bullet's: the bare box meets Bullet's height field.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::vector<float>> heights;  // per terrain; the shapes read them in place
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::unique_ptr<btRigidBody> quad;
  Vec3 origin_offset{0};  // body axes: centre of mass to the quad object's origin, m
  float drag = 0;         // 1/s
  HeldThrust thrust;

  explicit BareWorld(const Game& g) : thrust(*g.quad().get<addforce>(), g.pose == Pose::flying, 0) {
    const Scene& scene = *g.engine.scene();
    dispatcher.registerCollisionCreateFunc(
        BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
        config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                               CONVEX_HULL_SHAPE_PROXYTYPE));
    world.getSolverInfo().m_splitImpulseTurnErp = 0;
    world.setGravity(to_bt(scene.module<PhysicsWorld>()->gravity()));
    world.setForceUpdateAllAabbs(false);
    for (GameObject* o : scene.objects())
      for (const auto& c : o->components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()))
          if (col->active_and_enabled() && !below_body(*o)) add_static(*col);
    add_quad(g.quad());
  }
  ~BareWorld() {
    world.removeRigidBody(quad.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }

  void add_static(const Collider& c) {
    const GameObject& o = c.object();
    btTransform at = to_bt(o.rotation(), o.transform_point(c.center));
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      shape = box_shape(box->scaled_size() * 0.5f);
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

  // One box with the engine body's mass and inertia, where the engine's quad is.
  void add_quad(const GameObject& o) {
    const Rigidbody& rb = *o.get<Rigidbody>();
    const Vec3 half = o.get<BoxCollider>()->scaled_size() * 0.5f;
    shapes.push_back(box_shape(half));
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, shapes.back().get(),
                                                  to_bt(rb.inertia()));
    info.m_startWorldTransform = to_bt(o.rotation(), rb.world_center_of_mass());
    origin_offset = glm::inverse(o.rotation()) * (o.position() - rb.world_center_of_mass());
    quad = std::make_unique<btRigidBody>(info);
    quad->setFlags(0);
    const float r = std::min({half.x, half.y, half.z});
    quad->setCcdMotionThreshold(r);
    quad->setCcdSweptSphereRadius(r);
    world.addRigidBody(quad.get());
    quad->forceActivationState(DISABLE_DEACTIVATION);
    drag = rb.drag();
  }

  // The flight model's thrust with W held (relative up force below the ceiling) and our linear
  // drag, then one Bullet step.
  void step() {
    const btTransform& t = quad->getWorldTransform();
    quad->applyCentralForce(t.getBasis() * btVector3(0, thrust.next(t.getOrigin().y()), 0));
    quad->setLinearVelocity(quad->getLinearVelocity() * std::max(0.0f, 1 - drag * kDt));
    world.stepSimulation(kDt, 0);
  }
  // The closest static surface below the quad along its down axis, metres from the quad; from
  // the quad object's origin and with the exact ray-convex test, as the flight model casts it.
  float ground_distance() const {
    const btTransform& t = quad->getWorldTransform();
    const btVector3 from = t * to_bt(origin_offset) + btVector3(0, kRayLift, 0);
    const btVector3 to = from - t.getBasis().getColumn(1) * kRayLength;
    btCollisionWorld::ClosestRayResultCallback down(from, to);
    down.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    down.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;  // not the quad itself
    world.rayTest(from, to, down);
    return down.hasHit() ? down.m_closestHitFraction * kRayLength - kRayLift : INFINITY;
  }
};

void per_second(benchmark::State& state, const char* name, double count) {
  state.counters[name] = benchmark::Counter(count, benchmark::Counter::kIsRate);
}

void game_step(benchmark::State& state, int scene, Pose pose) {
  Game g(scene);
  if (!g.prepare(pose)) return state.SkipWithError(g.error.c_str());
  const int64_t steps_before = g.engine.fixed_step_count();
  const uint64_t allocations_before = bench::thread_allocations();
  for (auto _ : state) g.frame();
  const uint64_t allocations = bench::thread_allocations() - allocations_before;
  if (const std::string why = g.trouble(); !why.empty()) return state.SkipWithError(why.c_str());
  // Each frame of 0.02 s holds one fixed step: heap allocations of the whole frame, ours.
  state.counters["allocs/frame"] = static_cast<double>(allocations) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  per_second(state, "steps/s", static_cast<double>(g.engine.fixed_step_count() - steps_before));
  per_second(state, "frames/s", static_cast<double>(state.iterations()));
  state.counters["height_m"] = g.height();
}

void bare_step(benchmark::State& state, int scene, Pose pose, bool with_ray) {
  Game g(scene);
  if (!g.prepare(pose)) return state.SkipWithError(g.error.c_str());
  BareWorld w(g);
  if (pose == Pose::resting)
    for (int i = 0; i < kSettleSteps; ++i) w.step();
  for (auto _ : state) {
    w.step();
    if (with_ray) benchmark::DoNotOptimize(w.ground_distance());
  }
  const float height = w.ground_distance();
  if (pose == Pose::flying && height < kAirborne)
    return state.SkipWithError("the bare quad is not airborne");
  if (pose == Pose::resting &&
      (height >= kAirborne || w.quad->getLinearVelocity().length() > kStill))
    return state.SkipWithError(height == INFINITY
                                   ? "the bare quad sank through Bullet's height field"
                                   : "the bare quad is not resting");
  per_second(state, "steps/s", static_cast<double>(state.iterations()));
  state.counters["height_m"] = height;
}

void physics_step(benchmark::State& state, int scene, Pose pose) {
  Game g(scene);
  if (!g.prepare(pose)) return state.SkipWithError(g.error.c_str());
  g.input.set_key(Key::w, false);
  PhysicsWorld& world = *g.engine.scene()->module<PhysicsWorld>();
  GameObject& quad = g.quad();
  Rigidbody& rb = *quad.get<Rigidbody>();
  addforce& flight = *quad.get<addforce>();
  const bool held = pose == Pose::flying;
  HeldThrust thrust(flight, held, held ? read_field(flight, "throttle")->get<float>() : 0);
  for (auto _ : state) {
    rb.add_relative_force({0, thrust.next(quad.position().y), 0});
    world.fixed_step(kDt);
    RaycastHit hit;
    benchmark::DoNotOptimize(
        world.raycast(quad.position() + Vec3{0, kRayLift, 0}, -quad.up(), INFINITY, hit, &rb));
  }
  if (const std::string why = g.trouble(); !why.empty()) return state.SkipWithError(why.c_str());
  per_second(state, "steps/s", static_cast<double>(state.iterations()));
  state.counters["height_m"] = g.height();
}

std::string case_name(const char* bench, const SceneCase& scene, Pose pose) {
  return std::string(bench) + "/" + scene.name + "/" + pose_name(pose);
}

void register_steps() {
  for (const SceneCase& scene : kScenes)
    for (const Pose pose : {Pose::flying, Pose::resting}) {
      const int index = scene.index;
      benchmark::RegisterBenchmark(case_name("BM_GameStep", scene, pose).c_str(),
                                   [=](benchmark::State& s) { game_step(s, index, pose); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(case_name("BM_BareBulletStep", scene, pose).c_str(),
                                   [=](benchmark::State& s) { bare_step(s, index, pose, false); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(case_name("BM_BareBulletStepWithRay", scene, pose).c_str(),
                                   [=](benchmark::State& s) { bare_step(s, index, pose, true); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(case_name("BM_PhysicsStep", scene, pose).c_str(),
                                   [=](benchmark::State& s) { physics_step(s, index, pose); })
          ->Unit(benchmark::kMicrosecond);
    }
}

// Only load_now is timed: a fresh engine before it, its teardown after.
void BM_MeadowSceneLoad(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<Game>(kMeadow);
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
    std::ostream& out = GetOutputStream();
    out << "engine step / bare Bullet step, and / (bare Bullet step + ray):\n";
    for (const SceneCase& scene : kScenes)
      for (const Pose pose : {Pose::flying, Pose::resting}) {
        const double game = seconds(case_name("BM_GameStep", scene, pose));
        const double bare = seconds(case_name("BM_BareBulletStep", scene, pose));
        const double ray = seconds(case_name("BM_BareBulletStepWithRay", scene, pose));
        if (game <= 0) continue;
        out << "  " << scene.name << " " << pose_name(pose) << ": ";
        if (bare > 0) out << game / bare;
        out << " / ";
        if (ray > 0) out << game / ray;
        out << "\n";
      }
    out << "physics step / (bare Bullet step + ray):\n";
    for (const SceneCase& scene : kScenes)
      for (const Pose pose : {Pose::flying, Pose::resting}) {
        const double physics = seconds(case_name("BM_PhysicsStep", scene, pose));
        const double ray = seconds(case_name("BM_BareBulletStepWithRay", scene, pose));
        if (physics > 0 && ray > 0)
          out << "  " << scene.name << " " << pose_name(pose) << ": " << physics / ray << "\n";
      }
    ConsoleReporter::Finalize();
  }

 private:
  double seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  uptilt::bench::count_allocations_on_this_thread();
  register_steps();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
