// Ray casts, collider sizes, terrain heights, and objects leaving the world.

#include <span>
#include <string>
#include <string_view>

#include "physics_fixture.h"

namespace uptilt::test {
namespace {

TEST_F(PhysicsTest, ARaySkipsTheBodyAskedToBeIgnoredAndEveryTrigger) {
  GameObject& ground = make_ground(0);
  Rigidbody& body = make_box({0, 2, 0});
  // A second part of the same body, on a child: still the body's own.
  GameObject& arm = scene->create("Arm", &body.object());
  arm.set_local_position({2, 0, 0});
  auto& ball = arm.add<SphereCollider>();
  ball.radius = 0.5f;
  GameObject& veil = scene->create("Veil");
  veil.set_position({0, 6, 0});
  auto& sheet = veil.add<BoxCollider>();
  sheet.size = {10, 0.5f, 10};
  sheet.is_trigger = true;

  RaycastHit hit;
  ASSERT_TRUE(ray_down(0, 0, hit, nullptr, 10));
  EXPECT_EQ(hit.object, &body.object());  // through the trigger, onto the box top
  EXPECT_EQ(hit.collider, body.object().get<Collider>());
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3);

  ASSERT_TRUE(ray_down(2, 0, hit, nullptr, 10));
  EXPECT_EQ(hit.object, &arm);
  EXPECT_EQ(hit.collider, &ball);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3);

  for (float x : {0.0f, 2.0f}) {
    ASSERT_TRUE(ray_down(x, 0, hit, &body, 10)) << x;
    EXPECT_EQ(hit.object, &ground) << x;
    EXPECT_NEAR(hit.point.y, 0, 1e-3) << x;
  }
  // Nothing below the ground, and nothing beyond the reach.
  EXPECT_FALSE(world->raycast({0, -1, 0}, {0, -1, 0}, 1000, hit));
  EXPECT_FALSE(world->raycast({0, 10, 0}, {0, -1, 0}, 7, hit));
  // An unbounded ray still finds it.
  ASSERT_TRUE(world->raycast({0, 10, 0}, {0, -3, 0}, std::numeric_limits<float>::infinity(), hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
}

TEST_F(PhysicsTest, ObjectScaleAppliesToColliderSizes) {
  struct Case {
    const char* what;
    Vec3 scale;
    float top;  // metres above the object's origin
    std::function<Collider&(GameObject&)> add;
  };
  const Case cases[] = {
      {"box", {2, 3, 2}, 1.5f, [](GameObject& o) -> Collider& { return o.add<BoxCollider>(); }},
      {"sphere", {1, 4, 1}, 2, [](GameObject& o) -> Collider& { return o.add<SphereCollider>(); }},
      {"capsule along y",
       {1, 2, 1},
       2,
       [](GameObject& o) -> Collider& { return o.add<CapsuleCollider>(); }},
      {"capsule along x",
       {1, 2, 1},
       1,
       [](GameObject& o) -> Collider& {
         auto& c = o.add<CapsuleCollider>();
         c.direction = 0;
         return c;
       }},
  };
  float x = 0;
  for (const Case& c : cases) {
    GameObject& o = scene->create(c.what);
    o.set_position({x, 1, 0});
    o.set_local_scale(c.scale);
    Collider& collider = c.add(o);
    RaycastHit hit;
    ASSERT_TRUE(ray_down(x, 0, hit)) << c.what;
    EXPECT_EQ(hit.collider, &collider) << c.what;
    EXPECT_NEAR(hit.point.y, 1 + c.top, 2e-3) << c.what;
    EXPECT_NEAR(collider.bounds().max().y, 1 + c.top, 1e-5) << c.what;
    x += 10;
  }
}

TEST_F(PhysicsTest, TerrainRaysMeetTheSurfaceThatHeightAtDescribes) {
  // A plane tilted along both axes: bilinear and triangle surfaces agree exactly.
  GameObject& land = scene->create("Terrain");
  land.set_position({-50, -3, 20});
  Terrain& t = land.add<Terrain>();
  t.size = {100, 20, 60};
  t.resolution = 65;
  t.fill([](float x, float z) { return 0.1f + 0.004f * x + 0.006f * z; });
  land.add<TerrainCollider>();
  EXPECT_NEAR(t.height_at(-50, 20), -3 + 0.1f * 20, 1e-4);
  EXPECT_NEAR(t.height_at(50, 80), -3 + (0.1f + 0.4f + 0.36f) * 20, 1e-4);
  for (Vec2 p : {Vec2(-40, 25), Vec2(0, 50), Vec2(33.3f, 71.7f), Vec2(49, 79)}) {
    RaycastHit hit;
    ASSERT_TRUE(ray_down(p.x, p.y, hit)) << p.x << "," << p.y;
    EXPECT_EQ(hit.object, &land);
    EXPECT_EQ(hit.collider, land.get<TerrainCollider>());
    EXPECT_NEAR(hit.point.y, t.height_at(p.x, p.y), 1e-3) << p.x << "," << p.y;
  }
  RaycastHit hit;
  EXPECT_FALSE(ray_down(-60, 50, hit));  // beside the terrain
}

TEST(TerrainRelief, IsReproducibleAndBounded) {
  EXPECT_EQ(terrain_relief(3, 0, 20, 5, 7), 0);  // flat without amplitude
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {
    const float x = i * 1.7f, z = i * 0.9f;
    const float h = terrain_relief(3, 0.5f, 20, x, z);
    EXPECT_EQ(h, terrain_relief(3, 0.5f, 20, x, z));
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 0.5f);
  EXPECT_GT(hi - lo, 0.1f);  // there is relief
  EXPECT_NE(terrain_relief(3, 0.5f, 20, 11, 13), terrain_relief(4, 0.5f, 20, 11, 13));
}

TEST_F(PhysicsTest, AnIslandRisesFromTheFloorAtTheCentre) {
  GameObject& land = scene->create("Terrain");
  land.set_position({-100, -4, -100});
  Terrain& t = land.add<Terrain>();
  t.size = {200, 12, 200};
  t.resolution = 65;
  t.relief_amplitude = 0.5f;
  t.relief_island = 0.6f;
  t.generate();
  EXPECT_GT(t.height_at(0, 0), -4 + 0.4f * 12 - 1e-3f);  // land at the centre
  EXPECT_GT(t.height_at(20, -15), 0.0f);
  for (Vec2 sea : {Vec2(-95, -95), Vec2(95, 0), Vec2(0, -95)})
    EXPECT_FLOAT_EQ(t.height_at(sea.x, sea.y), -4);  // the floor out at sea
}

TEST_F(PhysicsTest, AStaticMeshIsSolid) {
  GameObject& ramp = scene->create("Ramp");
  ramp.set_position({0, 1, 0});
  ramp.add<MeshCollider>().set_mesh({-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(ray_down(1, 1, hit));
  EXPECT_EQ(hit.object, &ramp);
  EXPECT_NEAR(hit.point.y, 1, 1e-4);
  Rigidbody& box = make_box({0, 3, 0});
  step(100);
  EXPECT_NEAR(box.object().position().y, 1.5f, 0.02f);
}

// Switching an object off or a collider off takes it out of the world; back on, it returns.
TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersLeaveTheWorld) {
  GameObject& ground = make_ground(0);
  Rigidbody& box = make_box({3, 0.5f, 0});
  step(5);
  RaycastHit hit;
  const std::function<void(bool)> switches[] = {
      [&](bool on) { ground.set_active(on); },
      [&](bool on) { ground.get<Collider>()->set_enabled(on); },
  };
  for (const auto& set_on : switches) {
    ASSERT_TRUE(ray_down(0, 0, hit));
    set_on(false);
    EXPECT_FALSE(ray_down(0, 0, hit));
    step(20);
    EXPECT_LT(box.object().position().y, 0);  // nothing holds the box up now
    set_on(true);
    ASSERT_TRUE(ray_down(0, 0, hit));
    EXPECT_EQ(hit.object, &ground);
    box.object().set_position({3, 0.5f, 0});
    box.set_velocity({0, 0, 0});
    step(5);
  }
  // An inactive body is not hit and does not move; back on, it goes on as it was.
  box.object().set_active(false);
  EXPECT_FALSE(world->raycast({3, 5, 0}, {0, -1, 0}, 10, hit, nullptr) &&
               hit.object == &box.object());
  box.object().set_position({3, 4, 0});
  step(10);
  EXPECT_EQ(box.object().position().y, 4);
  EXPECT_FALSE(box.in_world());
  box.object().set_active(true);
  step(10);
  EXPECT_LT(box.object().position().y, 4);
}

TEST_F(PhysicsTest, CentreOfMassAndInertiaComeFromAllParts) {
  Rigidbody& body = make_free_box({0, 0, 0}, Vec3(1), 2);
  GameObject& twin = scene->create("Twin", &body.object());
  twin.set_local_position({2, 0, 0});
  twin.add<BoxCollider>();
  step();
  EXPECT_NEAR(glm::length(body.world_center_of_mass() - Vec3(1, 0, 0)), 0, 1e-5);
  // Two 1 kg cubes 1 m either side of the centre: 2 × (1/6 + 1 m²) about y and z.
  EXPECT_NEAR(body.inertia().x, 2.0f / 6.0f, 1e-5);
  EXPECT_NEAR(body.inertia().y, 2 * (1.0f / 6.0f + 1), 1e-5);
  EXPECT_NEAR(body.inertia().z, 2 * (1.0f / 6.0f + 1), 1e-5);
  // Spinning about its centre of mass, the object's origin circles it.
  body.set_angular_velocity({0, 5, 0});
  step(10);
  EXPECT_NEAR(glm::length(body.object().position() - Vec3(1, 0, 0)), 1, 1e-4);
  EXPECT_NEAR(glm::length(body.world_center_of_mass() - Vec3(1, 0, 0)), 0, 1e-4);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectAndFields) {
  GameObject& post = scene->create("Post");
  auto& box = post.add<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(ray_down(0, 0, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3);
  post.set_position({4, 1, 0});
  EXPECT_FALSE(ray_down(0, 0, hit));
  ASSERT_TRUE(ray_down(4, 0, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3);
  box.size = {1, 5, 1};
  box.center = {0, 1, 0};
  box.changed();
  ASSERT_TRUE(ray_down(4, 0, hit));
  EXPECT_NEAR(hit.point.y, 1 + 1 + 2.5f, 1e-3);
  post.set_local_scale({1, 2, 1});
  ASSERT_TRUE(ray_down(4, 0, hit));
  EXPECT_NEAR(hit.point.y, 1 + 2 + 5, 1e-3);
}

// Writes one Vec3 field by name, as the console's setfield and the scene loader do.
class Vec3Writer final : public Inspector {
 public:
  Vec3Writer(const char* name, Vec3 value) : name_(name), value_(value) {}
  void field(const char* n, Vec3& v) override {
    if (std::string_view(n) == name_) v = value_;
  }
  void field(const char*, float&) override {}
  void field(const char*, int32_t&) override {}
  void field(const char*, bool&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec4&) override {}
  void field(const char*, std::span<float>) override {}
  void field(const char*, std::span<int32_t>) override {}
  void field(const char*, std::span<std::string>) override {}
  void field(const char*, std::span<GameObject*>) override {}
  bool object_ref(const char*, GameObject*&) override { return false; }

 private:
  std::string_view name_;
  Vec3 value_;
};

// The world looks only at colliders that changed: a field written through the inspector
// announces itself, after a step and a ray cast have seen the collider as it was.
TEST_F(PhysicsTest, AFieldWrittenThroughTheInspectorIsSeenAtTheNextRay) {
  GameObject& post = scene->create("Post");
  auto& box = post.add<BoxCollider>();
  step();
  RaycastHit hit;
  ASSERT_TRUE(ray_down(0, 0, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3);
  Vec3Writer tall("size", {1, 6, 1});
  box.inspect(tall);
  ASSERT_TRUE(ray_down(0, 0, hit));
  EXPECT_NEAR(hit.point.y, 3, 1e-3);
  Vec3Writer high("center", {0, 2, 0});
  box.inspect(high);
  step();
  ASSERT_TRUE(ray_down(0, 0, hit));
  EXPECT_NEAR(hit.point.y, 5, 1e-3);
}

// As a scene file lists them, colliders join before the body on their object: the body they
// belong to is known at once, not only after the first step.
TEST_F(PhysicsTest, AttachedRigidbodyIsKnownAsSoonAsBothHaveJoined) {
  GameObject& quad = scene->create("Quad");
  auto& hull = quad.add<BoxCollider>();
  Rigidbody& body = quad.add<Rigidbody>();
  body.set_use_gravity(false);
  GameObject& arm = scene->create("Arm", &quad);
  arm.set_local_position({2, 0, 0});
  auto& prop = arm.add<SphereCollider>();
  auto& sensor = arm.add<SphereCollider>();
  sensor.is_trigger = true;
  GameObject& post = scene->create("Post");
  post.set_position({-2, 0, 0});
  auto& pole = post.add<CapsuleCollider>();
  EXPECT_EQ(hull.attached_rigidbody(), &body);
  EXPECT_EQ(prop.attached_rigidbody(), &body);
  EXPECT_EQ(sensor.attached_rigidbody(), &body);
  EXPECT_EQ(pole.attached_rigidbody(), nullptr);

  // Moved under the body, a static belongs to it at once, and the world agrees.
  post.set_parent(&quad);
  EXPECT_EQ(pole.attached_rigidbody(), &body);
  RaycastHit hit;
  EXPECT_FALSE(ray_down(-2, 0, hit, &body));
  step();
  EXPECT_EQ(pole.attached_rigidbody(), &body);

  // Out of the world, neither side is attached.
  hull.set_enabled(false);
  EXPECT_EQ(hull.attached_rigidbody(), nullptr);
  body.set_enabled(false);
  Collider* const below[] = {&prop, &sensor, &pole};
  for (Collider* c : below) EXPECT_EQ(c->attached_rigidbody(), nullptr);
  ASSERT_TRUE(ray_down(-2, 0, hit, &body));  // the pole is static again
  EXPECT_EQ(hit.collider, &pole);
}

TEST_F(PhysicsTest, CollidersLeavingOneByOneLeaveTheOthersInPlace) {
  // Removals leave gaps that the next pass over all colliders closes: later removals, before
  // and after a pass, must still take out the right ones.
  std::vector<GameObject*> pillars;
  for (int i = 0; i < 5; ++i) {
    GameObject& p = scene->create("Pillar " + std::to_string(i));
    p.set_position({5.0f * i, 1, 0});
    p.add<BoxCollider>().size = {1, 2, 1};
    pillars.push_back(&p);
  }
  step();
  auto standing = [&] {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      RaycastHit hit;
      out +=
          ray_down(5.0f * i, 0, hit) && hit.object == pillars[static_cast<size_t>(i)] ? '|' : '.';
    }
    return out;
  };
  auto remove = [&](int i) {
    scene->destroy(*pillars[static_cast<size_t>(i)]);
    scene->flush_destroyed();
  };
  remove(1);
  remove(3);
  EXPECT_EQ(standing(), "|.|.|");
  remove(2);
  step();
  EXPECT_EQ(standing(), "|...|");
  remove(4);
  remove(0);
  EXPECT_EQ(standing(), ".....");
}

}  // namespace
}  // namespace uptilt::test
