// The quad against the ground of the real height-field scenes: resting anywhere, dropped from
// height, flown into the terrain, gate posts and trees. It never ends up below the surface and
// never passes through a post or a trunk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/components.h"
#include "flight/addforce.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"

namespace uptilt::test {
namespace {

constexpr float kStep = 0.02f;
// How far a corner may dip below the surface while the solver pushes it out, m.
constexpr float kSlop = 0.01f;

class GroundScene {
 public:
  explicit GroundScene(int index) {
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder(
        [this](Engine& e, int i, std::string& why) { return loader_.build(e, i, why); });
    std::string error;
    loaded = engine.load_now(index, &error);
    EXPECT_TRUE(loaded) << error;
    if (!loaded) return;
    quad = scene().find("qav250");
    terrain = scene().find("Terrain")->get<Terrain>();
    const Rigidbody& rb = *quad->get<Rigidbody>();
    mass = rb.mass();
    drag = rb.drag();
    angular_drag = rb.angular_drag();
    max_angular_velocity = rb.max_angular_velocity();
    half = quad->get<BoxCollider>()->size * 0.5f;
  }

  Scene& scene() const { return *engine.scene(); }

  // A body with the quad's collider and settings, without its flight model.
  Rigidbody& add_probe(Vec3 position, Quat rotation) {
    GameObject& o = scene().create("Probe");
    o.set_position(position);
    o.set_rotation(rotation);
    o.add<BoxCollider>().size = 2.0f * half;
    Rigidbody& rb = o.add<Rigidbody>();
    rb.set_mass(mass);
    rb.set_drag(drag);
    rb.set_angular_drag(angular_drag);
    rb.set_max_angular_velocity(max_angular_velocity);
    rb.set_continuous(true);
    return rb;
  }

  // The ground's height as the physics meets it: the triangle of the sample cell under the
  // point, each cell split from (x + 1, z) to (x, z + 1).
  float ground(float x, float z) const {
    const Vec3 corner = terrain->object().position();
    const int n = terrain->side();
    const float gx = std::clamp((x - corner.x) / terrain->size.x, 0.0f, 1.0f) * (n - 1);
    const float gz = std::clamp((z - corner.z) / terrain->size.z, 0.0f, 1.0f) * (n - 1);
    const int ix = std::min(static_cast<int>(gx), n - 2),
              iz = std::min(static_cast<int>(gz), n - 2);
    const float tx = gx - ix, tz = gz - iz;
    auto h = [&](int a, int b) { return terrain->heights[static_cast<size_t>(b) * n + a]; };
    const float y =
        tx + tz <= 1
            ? h(ix, iz) + tx * (h(ix + 1, iz) - h(ix, iz)) + tz * (h(ix, iz + 1) - h(ix, iz))
            : h(ix + 1, iz + 1) + (1 - tx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) +
                  (1 - tz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
    return corner.y + y * terrain->size.y;
  }

  // Height of the quad's lowest corner above the terrain below it, m.
  float clearance(const GameObject& o) const {
    float lowest = INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner =
          o.position() + o.rotation() * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                             i & 4 ? half.z : -half.z);
      lowest = std::min(lowest, corner.y - ground(corner.x, corner.z));
    }
    return lowest;
  }

  // The centre height at which a quad turned so has its lowest corner `gap` above the ground.
  float resting_height(Vec3 at, Quat rotation, float gap) const {
    float y = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c = rotation * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                     i & 4 ? half.z : -half.z);
      y = std::max(y, ground(at.x + c.x, at.z + c.z) - c.y);
    }
    return y + gap;
  }

  // Nothing but the terrain within a quad's reach of (x, z), down from the sky.
  bool open_ground(float x, float z) const {
    const PhysicsWorld& world = *scene().module<PhysicsWorld>();
    for (const Vec3 d : {Vec3(0), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
      RaycastHit hit;
      if (!world.raycast(Vec3(x, 1000, z) + d, {0, -1, 0}, INFINITY, hit)) return false;
      if (hit.object != &terrain->object()) return false;
    }
    return true;
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) scene().fixed_step(kStep);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  bool loaded = false;
  GameObject* quad = nullptr;
  const Terrain* terrain = nullptr;
  float mass = 0, drag = 0, angular_drag = 0, max_angular_velocity = 0;
  Vec3 half{0};

 private:
  static ComponentRegistry registry() {
    ComponentRegistry r;
    register_components(r);
    return r;
  }
  ComponentRegistry registry_ = registry();
  SceneLoader loader_{UPTILT_TEST_ASSET_DIR, registry_};
};

Quat yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

const int kScenes[] = {7, 8, 12};

class Resting : public ::testing::TestWithParam<int> {};

// Quads set down 2 cm above the ground on a lattice over the whole terrain, each at its own
// heading, stay on the surface for 5 s and come to rest.
TEST_P(Resting, EverywhereOnTheTerrainFor5Seconds) {
  GroundScene g(GetParam());
  ASSERT_TRUE(g.loaded);
  g.quad->set_active(false);
  const Vec3 corner = g.terrain->object().position(), size = g.terrain->size;
  constexpr int kSide = 32;
  std::vector<Rigidbody*> probes;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      // Inside the outer twentieth, off the lattice of samples.
      const float x = corner.x + size.x * (0.05f + 0.9f * (i + 0.37f) / kSide);
      const float z = corner.z + size.z * (0.05f + 0.9f * (j + 0.71f) / kSide);
      const Quat q = yaw(static_cast<float>(i * 37 + j * 53));
      if (!g.open_ground(x, z)) continue;
      probes.push_back(&g.add_probe({x, g.resting_height({x, 0, z}, q, 0.02f), z}, q));
    }
  float lowest = INFINITY;
  for (int s = 0; s < 250; ++s) {
    g.step();
    for (const Rigidbody* p : probes) lowest = std::min(lowest, g.clearance(p->object()));
  }
  float fastest = 0;
  for (const Rigidbody* p : probes) fastest = std::max(fastest, glm::length(p->velocity()));
  EXPECT_GT(probes.size(), 900u);
  EXPECT_GT(lowest, -kSlop);
  EXPECT_LT(fastest, 0.02f) << "at rest";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Resting, ::testing::ValuesIn(kScenes));

// Places on open ground spread over the terrain, `count` of them.
std::vector<Vec3> open_places(const GroundScene& g, int count) {
  const Vec3 corner = g.terrain->object().position(), size = g.terrain->size;
  std::vector<Vec3> out;
  for (int k = 0; static_cast<int>(out.size()) < count && k < 50 * count; ++k) {
    const float x = corner.x + size.x * (0.1f + 0.8f * std::fmod(k * 0.618034f, 1.0f));
    const float z = corner.z + size.z * (0.1f + 0.8f * std::fmod(k * 0.754878f + 0.3f, 1.0f));
    if (g.open_ground(x, z)) out.push_back({x, g.ground(x, z), z});
  }
  return out;
}

struct DropCase {
  int scene;
  float height;  // m, lowest corner above the ground
  float tilt;    // degrees about a level axis
  bool wreck;    // tumbling as a crashed quad does: low drags, up to 99 rad/s
};

class Drop : public ::testing::TestWithParam<DropCase> {};

// Quads dropped level, tilted or on edge land and stay on the surface.
TEST_P(Drop, LandsOnTheSurface) {
  const auto [index, height, tilt, wreck] = GetParam();
  GroundScene g(index);
  ASSERT_TRUE(g.loaded);
  g.quad->set_active(false);
  std::vector<Rigidbody*> probes;
  int k = 0;
  for (const Vec3 at : open_places(g, 24)) {
    const Quat q = glm::angleAxis(glm::radians(tilt), glm::normalize(Vec3(1, 0, 0.4f))) *
                   yaw(static_cast<float>(k++ * 47));
    Rigidbody& p = g.add_probe({at.x, g.resting_height(at, q, height), at.z}, q);
    if (wreck) {
      p.set_drag(0.1f);
      p.set_angular_drag(0.1f);
      p.set_max_angular_velocity(99);
      p.set_angular_velocity(Vec3(std::sin(k * 1.3f), 0.5f, std::cos(k * 1.7f)) * 40.0f);
    }
    probes.push_back(&p);
  }
  ASSERT_EQ(probes.size(), 24u);
  float lowest = INFINITY;
  // A wreck bounces and rolls for longer before it lies still.
  for (int s = 0; s < (wreck ? 400 : 150); ++s) {
    g.step();
    for (const Rigidbody* p : probes) lowest = std::min(lowest, g.clearance(p->object()));
  }
  EXPECT_GT(lowest, -kSlop);
  for (const Rigidbody* p : probes) EXPECT_LT(glm::length(p->velocity()), 0.5f) << "landed";
}

std::vector<DropCase> drop_cases() {
  std::vector<DropCase> out;
  for (const int scene : kScenes)
    for (const float height : {1.0f, 5.0f, 10.0f, 30.0f})
      for (const float tilt : {0.0f, 35.0f, 90.0f}) {
        out.push_back({scene, height, tilt, false});
        if (tilt == 35.0f) out.push_back({scene, height, tilt, true});
      }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Heights, Drop, ::testing::ValuesIn(drop_cases()), [](const auto& p) {
  return "scene" + std::to_string(p.param.scene) + "_" +
         std::to_string(static_cast<int>(p.param.height)) + "m_tilt" +
         std::to_string(static_cast<int>(p.param.tilt)) + (p.param.wreck ? "_wreck" : "");
});

enum class Target { ground, post, tree };

struct FlightCase {
  int scene;
  Target target;
  float speed;  // m/s
  float angle;  // degrees below the horizontal
};

// Whether a point lies inside a static collider (box or capsule), world frame.
bool inside(const Collider& c, Vec3 p) {
  const GameObject& o = c.object();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vec3 local = glm::inverse(o.rotation()) * (p - o.transform_point(box->center));
    const Vec3 half = box->scaled_size() * 0.5f;
    return glm::all(glm::lessThan(glm::abs(local), half));
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float r = capsule->scaled_radius();
    Vec3 axis(0);
    axis[capsule->axis()] = 1;
    axis = o.rotation() * axis;
    const Vec3 centre = o.transform_point(capsule->center);
    const float reach = std::max(capsule->scaled_height() * 0.5f - r, 0.0f);
    const float along = std::clamp(glm::dot(p - centre, axis), -reach, reach);
    return glm::length(p - (centre + along * axis)) < r;
  }
  return false;
}

// Half the thickness of a post or a trunk, m.
float half_width(const Collider& c) {
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
    return 0.5f * std::min(box->scaled_size().x, box->scaled_size().z);
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c))
    return capsule->scaled_radius();
  return 0;
}

// The solid colliders a flight aims at: trunks (capsules of "Tree " objects) or gate posts.
std::vector<const Collider*> targets(const GroundScene& g, Target t) {
  std::vector<const Collider*> out;
  for (const GameObject* o : g.scene().objects()) {
    if (!o->active_in_hierarchy()) continue;
    const bool tree = t == Target::tree && o->name().starts_with("Tree ");
    // One post of each gate: flights at both would meet each other.
    const bool post = t == Target::post && o->name() == "Post left" && o->parent() &&
                      o->parent()->name().starts_with("Port ");
    if (const Collider* c = o->get<Collider>(); c && !c->is_trigger && (tree || post))
      out.push_back(c);
  }
  if (out.size() > 6) out.resize(6);
  return out;
}

class Flight : public ::testing::TestWithParam<FlightCase> {};

// Quads flown into the ground, a gate post or a trunk, level or diving: none goes below the
// surface, into the obstacle or out the other side of it.
TEST_P(Flight, StopsAtWhatItHits) {
  // Plain copies, not a structured binding: the lambdas below capture them.
  const FlightCase& param = GetParam();
  const int index = param.scene;
  const Target target = param.target;
  const float speed = param.speed, angle = param.angle;
  GroundScene g(index);
  ASSERT_TRUE(g.loaded);
  g.quad->set_active(false);
  struct Run {
    Rigidbody* probe;
    const Collider* obstacle;  // null for the ground
    Vec3 aim, across;  // the obstacle's point on the flight's level line; its level direction
  };
  std::vector<Run> runs;
  const float a = glm::radians(angle);
  // Aims `aside` (level, across the flight) next to the point `aim`.
  auto launch = [&](Vec3 aim, Vec3 across, const Collider* obstacle, Vec3 aside = Vec3(0)) {
    const Vec3 direction = std::cos(a) * across + Vec3(0, -std::sin(a), 0);
    const Vec3 start = aim + aside - direction * (1.5f + 2 * speed * kStep);
    Rigidbody& p = g.add_probe(start, glm::quatLookAt(-across, Vec3(0, 1, 0)));
    p.set_velocity(direction * speed);
    runs.push_back({&p, obstacle, aim, across});
  };
  int k = 0;
  if (target == Target::ground) {
    for (const Vec3 at : open_places(g, 12)) {
      const float heading = glm::radians(static_cast<float>(k++ * 61));
      // A level flight skims 0.3 m above the ground towards rising terrain or not.
      launch(at + Vec3(0, angle == 0 ? 0.3f : 0, 0), {std::sin(heading), 0, std::cos(heading)},
             nullptr);
    }
  } else {
    const std::vector<const Collider*> obstacles = targets(g, target);
    ASSERT_FALSE(obstacles.empty());
    for (const Collider* c : obstacles) {
      const float heading = glm::radians(static_cast<float>(k++ * 61));
      // Posts and trunks stand along their own y axis, some of them leaning.
      const Vec3 centre = c->object().transform_point(c->center);
      const Vec3 axis = c->object().up();
      const Bounds b = c->bounds();
      // Diving straight down, the flight meets the top; otherwise the side 1.5 m above the
      // ground (gates and trees stand partly buried).
      const float height = g.ground(centre.x, centre.z) + 1.5f;
      if (height > b.max().y - 0.3f || axis.y < 0.5f) continue;
      const Vec3 aim = angle == 90 ? Vec3(centre.x, b.max().y, centre.z)
                                   : centre + axis * ((height - centre.y) / axis.y);
      // A post is met flying at its gate, the other post 3.2 m aside.
      Vec3 across{std::sin(heading), 0, std::cos(heading)};
      if (target == Target::post) {
        const Vec3 f = c->object().parent()->forward();
        across = glm::normalize(Vec3(f.x, 0, f.z)) * (k % 2 ? 1.0f : -1.0f);
      }
      // Every other flight aims 0.15 m aside: an arm meets the obstacle, the centre passes by.
      const Vec3 aside = glm::cross(across, Vec3(0, 1, 0)) * (k % 2 ? 0.15f : 0.0f);
      launch(aim, across, c, aside);
    }
  }
  ASSERT_GE(runs.size(), 3u);
  // Where each flight is, across its line and along it, from the aim point.
  auto side_of = [](const Run& r) {
    return glm::dot(r.probe->object().position() - r.aim, glm::cross(r.across, Vec3(0, 1, 0)));
  };
  auto along = [](const Run& r) {
    return glm::dot(r.probe->object().position() - r.aim, r.across);
  };
  std::vector<float> before(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) before[i] = along(runs[i]);
  float lowest = INFINITY;
  for (int s = 0; s < 60; ++s) {
    g.step();
    for (size_t i = 0; i < runs.size(); ++i) {
      const Run& r = runs[i];
      lowest = std::min(lowest, g.clearance(r.probe->object()));
      if (!r.obstacle) continue;
      const Vec3 p = r.probe->object().position();
      EXPECT_FALSE(inside(*r.obstacle, p)) << r.obstacle->object().name() << " step " << s;
      // Crossing the obstacle's line where the quad overlaps it, below its top, at speed, is
      // passing through it; going round it after the hit is not.
      const float now = along(r);
      if (before[i] < 0 && now >= 0 && angle != 90 && p.y < r.obstacle->bounds().max().y &&
          std::abs(side_of(r)) < half_width(*r.obstacle) + g.half.x) {
        EXPECT_LT(glm::dot(r.probe->velocity(), r.across), 0.5f * speed)
            << r.obstacle->object().name() << " passed through at step " << s;
      }
      before[i] = now;
    }
  }
  EXPECT_GT(lowest, -kSlop);
}

std::vector<FlightCase> flight_cases() {
  std::vector<FlightCase> out;
  for (const int scene : kScenes)
    for (const Target t : {Target::ground, Target::post, Target::tree}) {
      if (t == Target::post && scene != 12) continue;  // gates stand only on the course
      for (const float speed : {10.0f, 30.0f, 50.0f}) {
        for (const float angle : {0.0f, 30.0f, 60.0f, 90.0f})
          out.push_back({scene, t, speed, angle});
      }
    }
  return out;
}

std::string flight_name(const ::testing::TestParamInfo<FlightCase>& info) {
  static const char* const kTargets[] = {"ground", "post", "tree"};
  const FlightCase& c = info.param;
  return "scene" + std::to_string(c.scene) + "_" + kTargets[static_cast<int>(c.target)] + "_" +
         std::to_string(static_cast<int>(c.speed)) + "ms_" +
         std::to_string(static_cast<int>(c.angle)) + "deg";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, Flight, ::testing::ValuesIn(flight_cases()), flight_name);

}  // namespace
}  // namespace uptilt::test
