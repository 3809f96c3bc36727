// Whole runs of the generated-course scene (the real file, every component registered) over
// many seeds: the layout's invariants, reproducibility, and how often a course stays short.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "platform/physics/physics_world.h"

namespace uptilt::test {
namespace {

constexpr int kSeeds = 1000;
constexpr int kFullCourse = 5;

std::string numbered(const char* stem, int n) {
  return stem + std::to_string(n);
}

float heading_of(Vec3 forward) {
  return wrap_degrees(std::atan2(forward.x, forward.z) * 57.2957795f);
}

float heading_difference(float a, float b) {
  const float d = wrap_degrees(a - b);
  return std::min(d, 360 - d);
}

bool on_lattice(float v) {
  return std::fabs(v / 20 - std::round(v / 20)) < 1e-5f;
}

class Seeds : public ::testing::Test, public GameScenes {
 protected:
  // The generator's record of the course, read once per run.
  void read_record() {
    gatepos_ = field("gatepos").get<std::vector<float>>();
    gatenormal_ = field("gatenormal").get<std::vector<float>>();
    grid_ = field("grid").get<std::vector<int32_t>>();
  }
  static Vec3 at(const std::vector<float>& v, int k) {
    const auto i = static_cast<size_t>(3 * k);
    return {v[i], v[i + 1], v[i + 2]};
  }
  Vec3 pos(int k) const { return at(gatepos_, k); }
  Vec3 normal(int k) const { return at(gatenormal_, k); }

  // The race has hidden the gates by now, so they are looked up active or not.
  GameObject* gate(int k) const { return scene().find_any(numbered("Gate ", k)); }
  // Gates "Gate 1" … in a row; none may follow a gap.
  int gate_count() const {
    int n = 0;
    while (gate(n + 1)) ++n;
    EXPECT_EQ(gate(n + 2), nullptr);
    return n;
  }

  void check_gates(int gates) {
    const Vec3 first = pos(1);
    EXPECT_TRUE(on_lattice(first.x) && on_lattice(first.z)) << first.x << " " << first.z;
    for (const float v : {first.x, first.z}) {
      EXPECT_GE(v, -100);
      EXPECT_LE(v, 80);
    }
    for (int k = 1; k <= gates; ++k) {
      SCOPED_TRACE(numbered("gate ", k));
      const Vec3 p = pos(k);
      EXPECT_LE(std::fabs(p.x), 180);
      EXPECT_LE(std::fabs(p.z), 180);
      const auto cell = course::grid_cell(p.x) * course::kGridCells + course::grid_cell(p.z);
      EXPECT_EQ(grid_[static_cast<size_t>(cell)], k) << "its own cell";
      const GameObject& race_gate = *gate(k);
      const GameObject& frame = *scene().find(numbered("Port ", k));
      const Vec3 jitter = race_gate.position() - p;
      EXPECT_TRUE(std::round(jitter.x) >= -3 && std::round(jitter.x) <= 2 &&
                  std::fabs(jitter.x - std::round(jitter.x)) < 1e-3f)
          << jitter.x;
      EXPECT_TRUE(std::round(jitter.z) >= -3 && std::round(jitter.z) <= 2 &&
                  std::fabs(jitter.z - std::round(jitter.z)) < 1e-3f)
          << jitter.z;
      EXPECT_NEAR(jitter.y, 0, 1e-4f);
      EXPECT_NEAR(glm::length(frame.position() - race_gate.position()), 0, 1e-4f);
      EXPECT_NEAR(std::abs(glm::dot(frame.rotation(), race_gate.rotation())), 1, 1e-6f);
    }
  }

  void check_start() {
    const Vec3 p = pos(1);
    const Vec3 f = normal(1);
    const GameObject& quad = *scene().find("qav250");
    const Vec3 q = quad.position();
    const Vec3 behind{p.x - q.x, 0, p.z - q.z};
    const float distance = glm::length(behind);
    EXPECT_TRUE(std::fabs(distance - 20) < 1e-3f || std::fabs(distance - 40) < 1e-3f ||
                std::fabs(distance - 60) < 1e-3f)
        << distance;
    EXPECT_GT(glm::dot(behind / distance, f), 0.99999f) << "straight behind gate 1";
    EXPECT_LE(heading_difference(quad.euler().y, heading_of(f)), 10.001f);
    const Vec3 camera = q - quad.forward() * 10.0f + Vec3{1, 3, 0};
    EXPECT_NEAR(glm::length(scene().find_any("CameraGround")->position() - camera), 0, 1e-4f);
  }

  void check_closed_lap() {
    const Vec3 first = gate(1)->position();
    const Vec3 last = pos(kFullCourse);
    const float expected =
        static_cast<float>(course::heading_towards(last.x - first.x, last.z - first.z));
    EXPECT_LT(heading_difference(heading_of(normal(kFullCourse)), expected), 1e-3f);
    const GameObject& last_gate = *gate(kFullCourse);
    const GameObject& flag = *scene().find("Flagga");
    EXPECT_NEAR(glm::length(flag.position() - last_gate.position()), 0, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(flag.rotation(), last_gate.rotation())), 1, 1e-6f);
    // The first object of each name is the template; the cone line's copies share its name.
    for (const char* original : {"Port", "Gate", "Cone"})
      EXPECT_FALSE(scene().find_any(original)->active_self()) << original << " hidden";
  }

  void check_trees() {
    int copies = 0;
    for (GameObject* tree : scene().find_prefix("Tree ")) {
      if (tree == scene().find("Tree 1") || tree == scene().find("Tree 2"))
        continue;  // a template: the copies share its name
      ++copies;
      const Vec3 p = tree->position();
      const float r = std::sqrt(p.x * p.x + p.z * p.z);
      EXPECT_TRUE(r >= 200 && r <= 300) << tree->name() << " at " << r;
      const Vec3 s = tree->local_scale();
      EXPECT_TRUE(s.x == s.z && s.x >= 2 && s.x <= 3 && s.y >= 2 && s.y <= 3) << tree->name();
    }
    EXPECT_LT(copies, 50);
  }

  // With the gates' own frames, the cones and the quad gone, every gate's ground ray meets the
  // terrain: no tree stands where a gate needed the ground.
  void check_ground_rays(int gates) {
    for (GameObject* o : scene().objects())
      if (o->name().starts_with("Port ") || o->name() == "Cone" || o->name() == "qav250")
        o->set_active(false);
    const PhysicsWorld& world = *scene().module<PhysicsWorld>();
    for (int k = 1; k <= gates; ++k) {
      SCOPED_TRACE(numbered("gate ", k));
      const Vec3 p = pos(k);
      RaycastHit hit;
      ASSERT_TRUE(world.raycast({p.x, 99, p.z}, {0, -1, 0}, INFINITY, hit));
      EXPECT_EQ(hit.object->name(), "Terrain");
      const float offset = p.y - hit.point.y;
      EXPECT_TRUE(std::fabs(offset - 3.6f) < 1e-3f || std::fabs(offset - 11) < 1e-3f) << offset;
    }
  }

  std::vector<float> gatepos_, gatenormal_;
  std::vector<int32_t> grid_;
};

TEST_F(Seeds, EveryCourseKeepsTheLayoutRules) {
  int short_courses = 0;
  for (int s = 0; s < kSeeds; ++s) {
    const int32_t seed = keys::default_random_seed + 7919 * s;
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine.log().take_lines();
    rerun(seed, false);
    const std::vector<std::string> log = engine.log().take_lines();
    read_record();
    const int gates = gate_count();
    ASSERT_GE(gates, 1);
    const bool stopped = std::find(log.begin(), log.end(), "failed to place gate") != log.end();
    EXPECT_EQ(stopped, gates < kFullCourse) << "the log tells a short course";
    EXPECT_EQ(std::count(log.begin(), log.end(), "failed to put the first gate"), 0);
    if (gates < kFullCourse) ++short_courses;
    check_gates(gates);
    check_start();
    if (gates == kFullCourse) check_closed_lap();
    check_trees();
    check_ground_rays(gates);
    if (HasFailure()) break;
  }
  std::printf("%d of %d seeds give fewer than %d gates\n", short_courses, kSeeds, kFullCourse);
  RecordProperty("seeds_with_fewer_than_five_gates", short_courses);
}

// Every object of the scene, in scene order, with its whole pose; or only what the layout
// placed, without the active flags that the race's start-up changes.
std::vector<std::string> layout(const Scene& scene, bool course_only = false) {
  std::vector<std::string> out;
  for (const GameObject* o : scene.objects()) {
    const std::string& n = o->name();
    if (course_only && !n.starts_with("Gate ") && !n.starts_with("Port ") &&
        !n.starts_with("Tree ") && n != "Cone" && n != "qav250" && n != "CameraGround" &&
        n != "Flagga")
      continue;
    const Vec3 p = o->position(), s = o->local_scale();
    const Quat q = o->rotation();
    char line[256];
    std::snprintf(line, sizeof line, "%s %d %a %a %a %a %a %a %a %a %a %a", n.c_str(),
                  !course_only && o->active_in_hierarchy(), p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x,
                  s.y, s.z);
    out.emplace_back(line);
  }
  return out;
}

// The sweep's shortcut must lay out exactly what a real load of the scene does.
TEST_F(Seeds, ARerunLaysOutWhatALoadDoes) {
  for (int s = 0; s < 8; ++s) {
    const int32_t seed = keys::default_random_seed + 7919 * s;
    SCOPED_TRACE(seed);
    ASSERT_TRUE(load(seed));
    const auto loaded = layout(scene(), true);
    const Json grid = field("grid");
    rerun(seed);
    EXPECT_EQ(layout(scene(), true), loaded);
    EXPECT_EQ(field("grid"), grid);
  }
}

TEST_F(Seeds, ASeedGivesTheSameCourseOnEveryLoadAndAnotherSeedAnother) {
  std::vector<std::string> previous;
  for (const int32_t seed : {keys::default_random_seed, 1, -5, 2147483647}) {
    SCOPED_TRACE(seed);
    ASSERT_TRUE(load(seed));
    const auto first = layout(scene());
    ASSERT_TRUE(load(seed ^ 1));
    ASSERT_TRUE(load(seed));
    EXPECT_EQ(layout(scene()), first) << "to the bit";
    EXPECT_NE(first, previous);
    previous = first;
  }
}

TEST_F(Seeds, ATreeCountOfZeroLeavesOnlyTheTemplates) {
  int32_t seed = 0;
  while (Random(seed).range(0, 50) != 0) ++seed;
  ASSERT_TRUE(load(seed));
  std::vector<std::string> trees;
  for (const GameObject* o : scene().find_prefix("Tree ")) trees.push_back(o->name());
  EXPECT_EQ(trees, (std::vector<std::string>{"Tree 1", "Tree 2"}));
  EXPECT_GE(gate_count(), 1);
}

// The quad rests on the terrain where the layout put it, 0.1 m above the ground.
TEST_F(Seeds, TheQuadRestsWhereItStarts) {
  for (int s = 0; s < 40; ++s) {
    const int32_t seed = keys::default_random_seed + 7919 * s;
    SCOPED_TRACE(seed);
    ASSERT_TRUE(load(seed));
    const Vec3 start = scene().find("qav250")->position();
    for (int frame = 0; frame < 60; ++frame) {
      input.begin_frame(0.02f);
      engine.run_frame(0.02f);
    }
    EXPECT_LT(glm::length(scene().find("qav250")->position() - start), 0.05f);
  }
}

}  // namespace
}  // namespace uptilt::test
