// Contact and trigger events, bodies meeting statics that moved, and continuous collision
// detection.

#include <functional>

#include "physics_fixture.h"

namespace uptilt::test {
namespace {

// The ground is a static box or a flat height field; either way a box lands on it.
class Landing : public PhysicsTest, public ::testing::WithParamInterface<bool> {
 protected:
  GameObject& ground() {
    if (GetParam()) return make_terrain({-20, 0, -20}, {40, 10, 40}, 33, 0);
    return make_ground(0);
  }
};

TEST_P(Landing, ContactBeginsOnceThenStaysWithNormalsFromTheOtherSide) {
  GameObject& floor = ground();
  EventLog& floor_log = floor.add<EventLog>();
  Rigidbody& box = make_box({0.3f, 0.8f, -0.2f});
  EventLog& box_log = box.object().add<EventLog>();
  step(60);

  ASSERT_EQ(box_log.begins.size(), 1u);
  const EventLog::Contact& first = box_log.begins[0];
  EXPECT_EQ(first.collision.other, &floor);
  EXPECT_EQ(first.collision.other_collider, floor.get<Collider>());
  EXPECT_NEAR(first.collision.normal.y, 1, 1e-3);      // from the ground up into the box
  EXPECT_LT(first.collision.relative_velocity.y, -1);  // still falling when it touched
  EXPECT_NEAR(first.collision.point.y, 0, 0.02);
  // Then a stay on every later step, and no second begin.
  // (Events of the n-th step arrive while steps_in_scene() is still n − 1.)
  ASSERT_EQ(box_log.stays.size(), static_cast<size_t>(59 - first.step));
  for (size_t i = 0; i < box_log.stays.size(); ++i) {
    EXPECT_EQ(box_log.stays[i].step, first.step + 1 + static_cast<int64_t>(i));
    EXPECT_NEAR(box_log.stays[i].collision.normal.y, 1, 1e-3);
  }
  EXPECT_NEAR(box.object().position().y, 0.5f, 0.02);

  // The ground hears of the same pair, seen from its side.
  ASSERT_EQ(floor_log.begins.size(), 1u);
  EXPECT_EQ(floor_log.begins[0].step, first.step);
  EXPECT_EQ(floor_log.begins[0].collision.other, &box.object());
  EXPECT_EQ(floor_log.begins[0].collision.other_collider, box.object().get<Collider>());
  EXPECT_NEAR(floor_log.begins[0].collision.normal.y, -1, 1e-3);
  EXPECT_GT(floor_log.begins[0].collision.relative_velocity.y, 1);
  EXPECT_EQ(floor_log.stays.size(), box_log.stays.size());
}

INSTANTIATE_TEST_SUITE_P(Grounds, Landing, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "HeightField" : "Box"; });

TEST_F(PhysicsTest, LeavingAndTouchingAgainBeginsAgain) {
  make_ground(0);
  Rigidbody& box = make_box({0, 0.52f, 0});
  EventLog& log = box.object().add<EventLog>();
  step(10);
  ASSERT_EQ(log.begins.size(), 1u);
  box.object().set_position({0, 3, 0});
  box.set_velocity({0, 0, 0});
  step(10);
  EXPECT_EQ(log.begins.size(), 1u);
  step(40);
  EXPECT_EQ(log.begins.size(), 2u);
}

TEST_F(PhysicsTest, ABodyEntersATriggerOncePerPass) {
  GameObject& gate = scene->create("Gate");
  auto& volume = gate.add<BoxCollider>();
  volume.size = {2, 2, 2};
  volume.is_trigger = true;
  EventLog& gate_log = gate.add<EventLog>();
  Rigidbody& ball = make_free_box({-5, 0, 0}, Vec3(0.5f));
  EventLog& log = ball.object().add<EventLog>();

  ball.set_velocity({10, 0, 0});
  step(60);  // 12 m: right through
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0], &gate);
  EXPECT_NEAR(ball.object().position().x, 7, 1e-3);  // nothing pushed it
  EXPECT_NEAR(ball.velocity().x, 10, 1e-5);

  ball.set_velocity({-10, 0, 0});
  step(60);
  EXPECT_EQ(log.triggers.size(), 2u);
  // Triggers make no contacts, on either side.
  EXPECT_TRUE(log.begins.empty());
  EXPECT_TRUE(gate_log.begins.empty());
  EXPECT_TRUE(gate_log.triggers.empty());
}

TEST_F(PhysicsTest, ATriggerOnTheBodyItselfIsNotEntered) {
  Rigidbody& body = make_free_box({0, 0, 0});
  auto& own = body.object().add<SphereCollider>();
  own.is_trigger = true;
  own.radius = 2;
  EventLog& log = body.object().add<EventLog>();
  body.set_velocity({1, 0, 0});
  step(10);
  EXPECT_TRUE(log.triggers.empty());
}

// Static colliders that have sat still for a while are moved or changed in each way a game
// can; bodies must meet them where they now are, and no longer where they were.
TEST_F(PhysicsTest, BodiesMeetAStaticWhereItWasMovedOrChanged) {
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, GameObject& floor)> change;
    bool still_at_origin;  // the changed floor also lies under the first box
  };
  const Case cases[] = {
      {"object moved",
       [](GameObject&, GameObject& f) { f.set_position(f.position() + Vec3(20, 0, 0)); }, false},
      {"parent moved",
       [](GameObject& h, GameObject&) { h.set_position(h.position() + Vec3(20, 0, 0)); }, false},
      {"centre changed",
       [](GameObject&, GameObject& f) {
         f.get<BoxCollider>()->center = {20, 0, 0};
         f.get<BoxCollider>()->changed();
       },
       false},
      {"size changed",
       [](GameObject&, GameObject& f) {
         f.get<BoxCollider>()->size = {48, 1, 4};
         f.get<BoxCollider>()->changed();
       },
       true},
      {"parent scaled",
       [](GameObject& h, GameObject&) {
         h.set_local_scale({12, 1, 1});
       },
       true},
  };
  float z = 0;
  for (const Case& c : cases) {
    GameObject& holder = scene->create("Holder");
    holder.set_position({0, 0, z});
    GameObject& floor = scene->create("Floor", &holder);
    floor.set_local_position({0, -0.5f, 0});
    floor.add<BoxCollider>().size = {4, 1, 4};
    Rigidbody& first = make_box({0, 0.5f, z});
    step(30);
    ASSERT_NEAR(first.object().position().y, 0.5f, 0.02f) << c.what;
    c.change(holder, floor);
    Rigidbody& second = make_box({20, 1, z});
    step(40);
    EXPECT_NEAR(second.object().position().y, 0.5f, 0.02f) << c.what;
    if (c.still_at_origin)
      EXPECT_NEAR(first.object().position().y, 0.5f, 0.02f) << c.what;
    else
      EXPECT_LT(first.object().position().y, -1) << c.what;
    z += 10;
  }
}

TEST_F(PhysicsTest, AMovedTriggerIsEnteredWhereItNowIs) {
  GameObject& gate = scene->create("Gate");
  auto& volume = gate.add<BoxCollider>();
  volume.size = {2, 2, 2};
  volume.is_trigger = true;
  Rigidbody& ball = make_free_box({-5, 0, 0}, Vec3(0.5f));
  EventLog& log = ball.object().add<EventLog>();
  step(30);  // idle, the gate ahead
  gate.set_position({0, 0, 10});
  ball.set_velocity({10, 0, 0});
  step(60);  // where the gate was
  EXPECT_TRUE(log.triggers.empty());
  ball.object().set_position({-5, 0, 10});
  step(60);  // where it is
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0], &gate);
}

// A 2 cm thin plate at 80 m/s moves 1.6 m a step, far through the surface: the height field
// lifts whatever is below it back on top, with continuous detection or without.
class ThinPlate : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ThinPlate, StaysAboveTheHeightFieldAtAnySpeed) {
  const bool continuous = GetParam();
  GameObject& land = make_terrain({-32, 0, -32}, {64, 8, 64}, 65, 0.4f);
  const float ground = land.get<Terrain>()->height_at(1.3f, 2.1f);
  Rigidbody& plate = make_box({1.3f, ground + 4.1f, 2.1f}, {1, 0.02f, 1});
  plate.set_continuous(continuous);
  plate.set_velocity({0, -80, 0});
  const Terrain& terrain = *land.get<Terrain>();
  float deepest = 0;  // metres below the surface under the plate
  for (int i = 0; i < 50; ++i) {
    step();
    const Vec3 p = plate.object().position();
    deepest = std::max(deepest, terrain.height_at(p.x, p.z) - p.y);
  }
  EXPECT_LT(deepest, 0.1f);
}

// A flat box flying level into a wall's face is stopped by the continuous detection: the hit
// must begin a contact whose normal points back out of the face, while the body is still as
// level as it came (a crash rule reads it), and take the body's speed into the wall, whether
// the faces meet square or at an angle, and also while the body falls as it flies.
struct WallCase {
  const char* name;
  float wall_yaw;  // degrees about y
  Vec3 body_size;
  Vec3 velocity;  // m/s
};

void PrintTo(const WallCase& c, std::ostream* os) {
  *os << c.name;
}

class IntoAWall : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(IntoAWall, TheSweptHitBeginsAContactAndStopsTheBody) {
  const WallCase& c = GetParam();
  GameObject& wall = scene->create("Wall");
  wall.set_position({0, 1.25f, 3});
  wall.set_euler({0, c.wall_yaw, 0});
  wall.add<BoxCollider>().size = {1.8f, 2.5f, 4};
  Rigidbody& body = make_free_box({0, 1.6f, -2}, c.body_size, 0.5f);
  body.set_continuous(true);
  body.set_velocity(c.velocity);
  EventLog& log = body.object().add<EventLog>();
  step(30);
  ASSERT_FALSE(log.begins.empty());
  const EventLog::Contact& hit = log.begins.front();
  EXPECT_EQ(hit.collision.other, &wall);
  EXPECT_LT(hit.collision.normal.z, -0.9f);
  EXPECT_GT(hit.collision.relative_velocity.z, 0.5f * c.velocity.z);
  EXPECT_LT(angle_between(hit.rotation, Quat(1, 0, 0, 0)), glm::radians(0.5f));
  EXPECT_LT(body.velocity().z, 0.5f);
  EXPECT_LT(body.object().position().z, 1.1f);  // never through the face at z = 1
}

INSTANTIATE_TEST_SUITE_P(
    Faces, IntoAWall,
    ::testing::Values(WallCase{"FlatBoxSquare", 0, {0.47f, 0.13f, 0.47f}, {0, 0, 13}},
                      WallCase{"FlatBoxAtAnAngle", 3, {0.47f, 0.13f, 0.47f}, {0, 0, 13}},
                      WallCase{"FlatBoxFalling", 0, {0.47f, 0.13f, 0.47f}, {0, -5, 13}},
                      WallCase{"FlatBoxFast", 0, {0.47f, 0.13f, 0.47f}, {0, 0, 50}},
                      WallCase{"CubeSquare", 0, {0.3f, 0.3f, 0.3f}, {0, 0, 30}}),
    [](const auto& p) { return std::string(p.param.name); });

// A flat box dropped fast, level, onto a box whose top leans a degree or two (a gate's bar or
// post): only its lower edge overlaps at first, yet it must land on the face, not be spun by
// that edge alone into a turn of tens of degrees in one step that sinks its far side deep in.
class OntoALeaningTop : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(OntoALeaningTop, LandsWithoutSpinningIntoIt) {
  const float lean = GetParam();
  GameObject& bar = scene->create("Bar");
  bar.set_position({0, 10, 0});
  bar.set_euler({0, 0, lean});
  bar.add<BoxCollider>().size = {3.7f, 0.3f, 0.35f};
  Rigidbody& body = make_box({0.3f, 10.8f, 0}, {0.47f, 0.13f, 0.47f}, 0.5f);
  body.set_continuous(true);
  body.set_angular_drag(30);
  body.set_max_angular_velocity(55);
  body.set_velocity({0, -10, 0});
  const Vec3 up = bar.rotation() * Vec3(0, 1, 0);
  const Vec3 top = bar.position() + up * 0.15f;
  float worst_turn = 0, lowest = INFINITY;
  Quat before = body.object().rotation();
  for (int s = 0; s < 20; ++s) {
    step();
    const Quat now = body.object().rotation();
    worst_turn = std::max(worst_turn, angle_between(before, now));
    before = now;
    lowest = std::min(lowest, glm::dot(body.object().position() - top, up));
  }
  EXPECT_LT(glm::degrees(worst_turn), 10.0f);
  EXPECT_GT(lowest, 0.065f - 0.03f);  // the centre stays about half the height above the face
}

INSTANTIATE_TEST_SUITE_P(Leans, OntoALeaningTop, ::testing::Values(1.0f, 2.0f), [](const auto& p) {
  return std::to_string(static_cast<int>(p.param)) + "deg";
});

INSTANTIATE_TEST_SUITE_P(Detection, ThinPlate, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Continuous" : "Discrete"; });

}  // namespace
}  // namespace uptilt::test
