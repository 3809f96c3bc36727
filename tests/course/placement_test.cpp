// placegate, the grid and placequad, one call at a time on a flat world built in code.

#include <string>
#include <vector>

#include "course_fixture.h"

namespace uptilt::test {
namespace {

// Everything a rejected candidate must leave as it was, random generator included.
struct Snapshot {
  size_t objects;
  Json grid, latest_pos, latest_riktning, latest_rot;
  Random random;
};

class PlaceGate : public CourseWorld {
 protected:
  void SetUp() override { load(); }

  Snapshot snapshot() {
    return {scene().objects().size(), get("grid"),       get("latest_pos"),
            get("latest_riktning"),   get("latest_rot"), engine.random()};
  }
  void expect_untouched(Snapshot before) {
    EXPECT_EQ(scene().objects().size(), before.objects) << "no copies made";
    EXPECT_EQ(get("grid"), before.grid);
    EXPECT_EQ(get("latest_pos"), before.latest_pos);
    EXPECT_EQ(get("latest_riktning"), before.latest_riktning);
    EXPECT_EQ(get("latest_rot"), before.latest_rot);
    EXPECT_EQ(engine.random().next_u32(), before.random.next_u32()) << "no draws";
  }
};

TEST_F(PlaceGate, TheAreaEndsAtPlusMinus180) {
  const struct {
    float x, z;
    bool accepted;
  } cases[] = {
      {180, 0, true},   {180.5f, 0, false}, {-180, 20, true}, {-180.5f, 0, false},
      {0, 180, true},   {0, 180.5f, false}, {20, -180, true}, {0, -180.5f, false},
      {-200, 0, false}, {0, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.z));
    const Snapshot before = snapshot();
    EXPECT_EQ(generator().placegate(2, c.x, 3.6f, c.z, 0, false), c.accepted);
    if (!c.accepted) expect_untouched(before);
  }
}

TEST_F(PlaceGate, ATakenCellRejectsWhateverHoldsIt) {
  for (int32_t mark : {1, 4, 100, 101, 1000}) {
    SCOPED_TRACE(mark);
    generator().setgrid(40, -20, mark);
    EXPECT_EQ(generator().checkgrid(49.9f, -29.9f), mark) << "the same cell";
    const Snapshot before = snapshot();
    EXPECT_FALSE(generator().placegate(2, 40, 3.6f, -20, 0, false));
    expect_untouched(before);
  }
  generator().setgrid(40, -20, 0);
  EXPECT_TRUE(generator().placegate(2, 40, 3.6f, -20, 0, false)) << "free again";
  EXPECT_EQ(generator().checkgrid(40, -20), 2);
}

TEST_F(PlaceGate, AGroundRayThatMeetsATreeRejects) {
  const Snapshot before = snapshot();
  EXPECT_FALSE(generator().placegate(2, kTreeAt.x, 3.6f, kTreeAt.z, 0, false));
  expect_untouched(before);
  EXPECT_TRUE(generator().placegate(2, kTreeAt.x + 20, 3.6f, kTreeAt.z, 0, false));
}

TEST_F(PlaceGate, NothingBelowStandsTheGateAt99WithoutItsOffset) {
  find("Terrain")->set_active(false);
  ASSERT_TRUE(generator().placegate(1, 0, 3.6f, 0, 0, false));
  EXPECT_EQ(get_vec3("latest_pos"), (Vec3{0, 99, 0}));
}

// The last gate leaves its heading alone; every other one turns a heading of 270 around
// west of −130.
TEST_F(PlaceGate, OnlyTheWestEdgeTurnsAGateAround) {
  const struct {
    int32_t number, heading;
    float x;
    float kept;
  } cases[] = {
      {2, 270, -140, 90},  {5, 270, -140, 270}, {2, 270, -130, 270},
      {2, 270, -120, 270}, {2, 180, -140, 180}, {3, 0, -160, 0},
  };
  float z = -160;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.heading));
    ASSERT_TRUE(generator().placegate(c.number, c.x, 3.6f, z += 20, c.heading, false));
    EXPECT_EQ(get("latest_rot").get<float>(), c.kept);
    const Vec3 forward = get_vec3("latest_riktning");
    EXPECT_NEAR(forward.x, heading_forward(c.kept).x, 1e-6f);
    EXPECT_NEAR(forward.z, heading_forward(c.kept).z, 1e-6f);
  }
}

// A built gate: frame and race gate together on the ground, the cell marked, the untilted pose
// remembered, then six draws move and tilt both; a low gate loses its middlebar.
TEST_F(PlaceGate, BuildsBothCopiesAndJittersThemWithSixDraws) {
  for (const float offset : {3.6f, 11.0f}) {
    SCOPED_TRACE(offset);
    const int32_t n = offset < 4 ? 3 : 4;
    const float x = offset < 4 ? 20 : 60, z = -40;
    engine.random().set_seed(7);
    Random expected = engine.random();
    ASSERT_TRUE(generator().placegate(n, x, offset, z, 90, false));
    const float dx = static_cast<float>(expected.range(-3, 3));
    const float dy = static_cast<float>(expected.range(0, 1));
    const float dz = static_cast<float>(expected.range(-3, 3));
    const Vec3 tilt{static_cast<float>(expected.range(-3, 3)),
                    static_cast<float>(expected.range(-12, 12)),
                    static_cast<float>(expected.range(-3, 3))};
    EXPECT_EQ(engine.random().next_u32(), expected.next_u32()) << "exactly six draws";
    EXPECT_EQ(dy, 0);

    const Vec3 at{x, offset, z};  // flat ground at 0
    EXPECT_NEAR(glm::length(get_vec3("latest_pos") - at), 0, 1e-4f);
    EXPECT_EQ(get_vec3("gatepos", n), get_vec3("latest_pos"));
    EXPECT_EQ(get_vec3("gatenormal", n), get_vec3("latest_riktning"));
    EXPECT_EQ(get("latest_rot").get<float>(), 90);
    EXPECT_NEAR(get_vec3("latest_riktning").x, 1, 1e-6f);
    EXPECT_EQ(generator().checkgrid(x, z), n);

    const Quat tilted = quat_from_euler({0, 90, 0}) * quat_from_euler(tilt);
    for (const std::string stem : {"Gate ", "Port "}) {
      SCOPED_TRACE(stem);
      const GameObject* copy = find(stem + std::to_string(n));
      ASSERT_NE(copy, nullptr);
      const Vec3 p = copy->position();
      EXPECT_NEAR(p.x, x + dx, 1e-4f);
      EXPECT_NEAR(p.y, offset + dy, 1e-4f);
      EXPECT_NEAR(p.z, z + dz, 1e-4f);
      EXPECT_NEAR(std::abs(glm::dot(copy->rotation(), tilted)), 1, 1e-6f);
    }
    const GameObject* bar = find("Port " + std::to_string(n))->child("middlebar");
    EXPECT_EQ(bar->active_self(), offset >= 4) << "only high gates keep the middlebar";
    EXPECT_EQ(find("Gate " + std::to_string(n))->children().front()->name(), "Light");
  }
}

// The angle test compares the candidate's height offset with the last gate's absolute height.
class AheadTest : public CourseWorld, public ::testing::WithParamInterface<float> {};

TEST_P(AheadTest, HighGroundRejectsWhatLevelGroundAccepts) {
  const float ground = GetParam();
  load(ground);
  ASSERT_TRUE(generator().placegate(1, 0, 3.6f, 0, 0, false));
  EXPECT_NEAR(get_vec3("latest_pos").y, ground + 3.6f, 1e-4f);
  // 40 ahead, 20 aside: 26.6 degrees on level ground, 61.2 from 70 m up.
  const bool passed = generator().placegate(2, 20, 3.6f, 40, 0, true);
  EXPECT_EQ(passed, ground < 1);
  if (!passed) {
    EXPECT_TRUE(generator().placegate(2, 20, 3.6f, 40, 0, false)) << "without the test";
  }
}

INSTANTIATE_TEST_SUITE_P(Ground, AheadTest, ::testing::Values(0.0f, 70.0f));

// The quad 20, 40 or 60 m behind gate 1 whatever its heading, the run-up line marked from 20 m
// beyond the gate to the start, the camera 10 m behind the jittered quad.
TEST_F(PlaceGate, TheQuadStartsOnTheRunUpLineOfGateOne) {
  for (const int32_t heading : {0, 90, 180, 270}) {
    SCOPED_TRACE(heading);
    load();
    ASSERT_TRUE(generator().placegate(1, 0, 3.6f, 0, heading, false));
    Random expected = engine.random();
    generator().placequad();
    const int32_t steps = expected.range(1, 4);
    const float yaw = expected.range(-10.0f, 10.0f);
    EXPECT_EQ(engine.random().next_u32(), expected.next_u32()) << "exactly two draws";

    const Vec3 f = heading_forward(static_cast<float>(heading));
    const Vec3 start = Vec3{0, 3.6f, 0} - f * (20.0f * static_cast<float>(steps));
    const GameObject* quad = find("qav250");
    EXPECT_NEAR(quad->position().x, start.x, 1e-4f);
    EXPECT_NEAR(quad->position().y, 0.1f, 1e-4f) << "on the ground";
    EXPECT_NEAR(quad->position().z, start.z, 1e-4f);
    EXPECT_NEAR(quad->euler().y, wrap_degrees(static_cast<float>(heading) + yaw), 1e-3f);
    EXPECT_EQ(generator().checkgrid(start.x, start.z), 100);

    for (int k = -2; k <= 2 * steps; ++k) {
      const Vec3 p = -f * (10.0f * static_cast<float>(k));
      const int32_t cell = generator().checkgrid(p.x, p.z);
      const bool gate_cell = course::grid_cell(p.x) == 20 && course::grid_cell(p.z) == 20;
      const bool start_cell = course::grid_cell(p.x) == course::grid_cell(start.x) &&
                              course::grid_cell(p.z) == course::grid_cell(start.z);
      EXPECT_EQ(cell, gate_cell ? 1 : start_cell ? 100 : 1000) << "corridor point " << k;
    }

    const Vec3 g = quad->forward();
    const Vec3 camera = quad->position() - g * 10.0f + Vec3{1, 3, 0};
    const Vec3 placed = find("CameraGround")->position();
    EXPECT_NEAR(glm::length(placed - camera), 0, 1e-4f);
    EXPECT_NE(generator().checkgrid(camera.x, camera.z), 0) << "marked, or already taken";
  }
}

// A whole run in which gate 1 cannot be placed: a roof covers every first-gate candidate but
// (80, 80), which the 40 draws may miss. The race then renumbers gates 2 … 5 as 1 … 4, so the
// last gate faces gate 2, the first one placed.
TEST_F(CourseWorld, WithoutGateOneTheLastGateFacesTheFirstGatePlaced) {
  int32_t seed = 0;
  for (; seed < 3000; ++seed) {
    load();
    add_roof({-20, 50, -10}, {180, 1, 200});  // x −110 … 70, z −110 … 90
    add_roof({80, 50, -20}, {20, 1, 180});    // x 70 … 90, z −110 … 70
    const auto log = run(seed);
    if (!log.empty() && log.front() == "failed to put the first gate" && find("Gate 5")) break;
  }
  ASSERT_LT(seed, 3000) << "no seed misses the one free spot and still builds gates 2 … 5";
  EXPECT_EQ(find("Gate 1"), nullptr);
  const Vec3 first = find("Gate 2")->position();
  const Vec3 last = get_vec3("gatepos", 5);
  const auto expected =
      static_cast<float>(course::heading_towards(last.x - first.x, last.z - first.z));
  const Vec3 f = get_vec3("gatenormal", 5);
  EXPECT_NEAR(f.x, heading_forward(expected).x, 1e-5f);
  EXPECT_NEAR(f.z, heading_forward(expected).z, 1e-5f);
  EXPECT_EQ(find("Port"), nullptr) << "the run went on to the end and hid the templates";
}

// Only the cell at the origin is open ground: gate 1 takes it when a draw finds it, and no
// later gate has anywhere to go. Either way the run stops with its log line, leaving the
// templates and the flag as they were.
TEST_F(CourseWorld, AGateWithNowhereToGoEndsTheRun) {
  const std::vector<std::string> stopped{"failed to place gate"};
  const std::vector<std::string> both{"failed to put the first gate", "failed to place gate"};
  bool seen_stopped = false, seen_both = false;
  for (int32_t seed = 0; seed < 200 && !(seen_stopped && seen_both); ++seed) {
    SCOPED_TRACE(seed);
    load();
    add_roof({-155, 50, 0}, {290, 1, 600});
    add_roof({155, 50, 0}, {290, 1, 600});
    add_roof({0, 50, 155}, {20, 1, 290});
    add_roof({0, 50, -155}, {20, 1, 290});
    const auto log = run(seed);
    ASSERT_TRUE(log == stopped || log == both) << log.size();
    (log == stopped ? seen_stopped : seen_both) = true;
    EXPECT_EQ(find("Gate 1") != nullptr, log == stopped);
    EXPECT_EQ(find("Gate 2"), nullptr);
    for (const char* original : {"Port", "Gate", "Cone"}) EXPECT_NE(find(original), nullptr);
    EXPECT_EQ(find("Flagga")->position(), kFlagAt);
  }
  EXPECT_TRUE(seen_stopped && seen_both);
}

}  // namespace
}  // namespace uptilt::test
