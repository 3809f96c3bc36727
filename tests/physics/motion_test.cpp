// The velocity update of one fixed step, rotation integration and teleports.

#include <cmath>

#include "physics_fixture.h"

namespace uptilt::test {
namespace {

struct FallCase {
  float dt;
  float drag;
  float gravity;  // y, m/s²
};

class FreeFall : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// v(n+1) = (v(n) + g dt)(1 − drag dt) and y(n+1) = y(n) + v(n+1) dt have the closed form
// v(n) = v* (1 − kⁿ) with k = 1 − drag dt and v* = k g dt / (1 − k); y sums the v(i) dt.
TEST_P(FreeFall, MatchesTheClosedFormEveryStep) {
  const auto [dt, drag, g] = GetParam();
  world->set_gravity({0, g, 0});
  Rigidbody& rb = make_box({0, 100, 0});
  rb.set_drag(drag);
  const double k = 1.0 - static_cast<double>(drag) * dt;
  const double a = static_cast<double>(g) * dt;
  for (int n = 1; n <= 40; ++n) {
    step(1, dt);
    double v, fall;
    if (drag == 0) {
      v = n * a;
      fall = a * dt * n * (n + 1) / 2;
    } else {
      const double v_star = k * a / (1 - k);
      v = v_star * (1 - std::pow(k, n));
      fall = dt * v_star * (n - k * (1 - std::pow(k, n)) / (1 - k));
    }
    ASSERT_NEAR(rb.velocity().y, v, 1e-4 * std::abs(v) + 1e-5) << "step " << n;
    ASSERT_NEAR(rb.object().position().y, 100 + fall, 2e-4 * std::abs(fall) + 1e-4) << "step " << n;
  }
  EXPECT_EQ(rb.velocity().x, 0);
  EXPECT_EQ(rb.velocity().z, 0);
}

INSTANTIATE_TEST_SUITE_P(StepSizes, FreeFall,
                         ::testing::Values(FallCase{0.02f, 0, -9.81f},
                                           FallCase{1.0f / 60.0f, 0, -9.81f},
                                           FallCase{0.02f, 0.5f, -40}, FallCase{0.01f, 3, -40}));

TEST_F(PhysicsTest, DragsScaleVelocitiesOncePerStep) {
  struct Case {
    float drag, angular_drag, dt, linear_factor, angular_factor;
  };
  const Case cases[] = {
      {0.5f, 30, 0.02f, 0.99f, 0.4f},
      {1, 2, 1.0f / 60.0f, 1 - 1.0f / 60.0f, 1 - 2.0f / 60.0f},
      {60, 80, 0.02f, 0, 0},  // 1 − drag dt below zero stops the body
  };
  for (const Case& c : cases) {
    Rigidbody& rb = make_free_box({0, 0, 0});
    rb.set_drag(c.drag);
    rb.set_angular_drag(c.angular_drag);
    rb.set_velocity({3, 0, -4});
    rb.set_angular_velocity({0, 5, 0});
    step(1, c.dt);
    EXPECT_NEAR(rb.velocity().x, 3 * c.linear_factor, 1e-5) << c.drag;
    EXPECT_NEAR(rb.velocity().z, -4 * c.linear_factor, 1e-5) << c.drag;
    EXPECT_NEAR(rb.angular_velocity().y, 5 * c.angular_factor, 1e-5) << c.angular_drag;
    scene->destroy(rb.object());
    scene->flush_destroyed();
  }
}

TEST_F(PhysicsTest, AngularVelocityIsClampedAfterTheDrag) {
  Rigidbody& rb = make_box({0, 0, 0});
  rb.set_use_gravity(false);
  rb.set_angular_drag(10);
  rb.set_angular_velocity({0, 0, 20});
  step();
  // 20 × (1 − 10 × 0.02) = 16, then cut to the default 7 rad/s about the same axis.
  EXPECT_NEAR(rb.angular_velocity().z, 7, 1e-5);
  rb.set_max_angular_velocity(100);
  rb.set_angular_velocity({0, 0, 20});
  step();
  EXPECT_NEAR(rb.angular_velocity().z, 16, 1e-4);
  // A torque cannot spin it past the limit either.
  rb.set_max_angular_velocity(3);
  rb.set_angular_velocity({0, 0, 0});
  rb.add_torque({1000, 0, 0});
  step();
  EXPECT_NEAR(glm::length(rb.angular_velocity()), 3, 1e-5);
}

struct SpinCase {
  float speed;  // rad/s
  float dt;
};

class HighSpin : public PhysicsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(HighSpin, TurnsTheWholeAngleEveryStep) {
  const auto [speed, dt] = GetParam();
  Rigidbody& rb = make_free_box({0, 0, 0});
  const Vec3 axis = glm::normalize(Vec3(0.3f, 1, -0.2f));
  const Quat start = quat_from_euler({10, 20, 30});
  rb.object().set_rotation(start);
  rb.set_angular_velocity(axis * speed);
  for (int n = 1; n <= 10; ++n) {
    step(1, dt);
    const Quat expected = glm::angleAxis(speed * dt * n, axis) * start;
    ASSERT_LT(angle_between(rb.object().rotation(), expected), 2e-3f) << "step " << n;
  }
  EXPECT_NEAR(glm::length(rb.angular_velocity()), speed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HighSpin,
                         ::testing::Values(SpinCase{55, 0.02f}, SpinCase{99, 0.02f},
                                           SpinCase{55, 1.0f / 60.0f}, SpinCase{20, 0.02f}));

// A box of 1 × 2 × 3 m and 2 kg turned 90° about y: its z axis points along world +x and its
// x axis along world −z.
TEST_F(PhysicsTest, ForcesAndTorquesActAlongWorldOrBodyAxes) {
  const float dt = 0.02f, m = 2;
  const Vec3 inertia = m / 12 * Vec3(4 + 9, 1 + 9, 1 + 4);
  struct Case {
    const char* what;
    void (Rigidbody::*push)(Vec3);
    Vec3 amount;
    Vec3 dv, dw;
  };
  const Case cases[] = {
      {"force", &Rigidbody::add_force, {0, 0, 10}, {0, 0, 10 / m * dt}, {0, 0, 0}},
      {"relative force", &Rigidbody::add_relative_force, {0, 0, 10}, {10 / m * dt, 0, 0}, {}},
      {"torque", &Rigidbody::add_torque, {0, 0, 5}, {}, {0, 0, 5 / inertia.x * dt}},
      {"relative torque z",
       &Rigidbody::add_relative_torque,
       {0, 0, 5},
       {},
       {5 / inertia.z * dt, 0, 0}},
      {"relative torque x",
       &Rigidbody::add_relative_torque,
       {5, 0, 0},
       {},
       {0, 0, -5 / inertia.x * dt}},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = make_free_box({0, 0, 0}, {1, 2, 3}, m);
    rb.object().set_euler({0, 90, 0});
    step();  // joins the world
    EXPECT_NEAR(rb.inertia().x, inertia.x, 1e-5) << c.what;
    EXPECT_NEAR(rb.inertia().y, inertia.y, 1e-5) << c.what;
    EXPECT_NEAR(rb.inertia().z, inertia.z, 1e-5) << c.what;
    (rb.*c.push)(c.amount);
    (rb.*c.push)(c.amount);  // sums within a step
    step();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(rb.velocity()[i], 2 * c.dv[i], 1e-6) << c.what << " axis " << i;
      EXPECT_NEAR(rb.angular_velocity()[i], 2 * c.dw[i], 1e-6) << c.what << " axis " << i;
    }
    // The sums are gone after the step they were made for.
    const Vec3 v = rb.velocity(), w = rb.angular_velocity();
    step();
    EXPECT_NEAR(glm::length(rb.velocity() - v), 0, 1e-6) << c.what;
    EXPECT_NEAR(glm::length(rb.angular_velocity() - w), 0, 1e-6) << c.what;
    scene->destroy(rb.object());
    scene->flush_destroyed();
  }
}

TEST_F(PhysicsTest, MovingTheObjectTeleportsTheBody) {
  Rigidbody& rb = make_free_box({0, 0, 0});
  rb.set_velocity({1, 0, 0});
  step();
  rb.object().set_position({10, 5, 0});
  rb.object().set_euler({0, 45, 0});
  // Seen at once by a ray cast, before any step.
  RaycastHit hit;
  ASSERT_TRUE(ray_down(10, 0, hit));
  EXPECT_EQ(hit.object, &rb.object());
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3);
  step();
  EXPECT_NEAR(rb.object().position().x, 10.02f, 1e-5);
  EXPECT_NEAR(rb.object().position().y, 5, 1e-5);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-6);  // the velocity survives the jump
  EXPECT_LT(angle_between(rb.object().rotation(), quat_from_euler({0, 45, 0})), 1e-3f);
}

TEST_F(PhysicsTest, FrozenRotationIgnoresTorqueAndSpin) {
  Rigidbody& rb = make_free_box({0, 0, 0});
  rb.set_freeze_rotation(true);
  rb.set_angular_velocity({0, 4, 0});
  rb.add_torque({0, 50, 0});
  step(5);
  EXPECT_EQ(rb.angular_velocity(), Vec3(0));
  EXPECT_LT(angle_between(rb.object().rotation(), Quat(1, 0, 0, 0)), 1e-6f);
}

TEST_F(PhysicsTest, CopiesOfABodyAreSimulatedOnTheirOwn) {
  Rigidbody& original = make_free_box({0, 0, 0});
  GameObject& copy_object = scene->instantiate(original.object());
  Rigidbody& copy = *copy_object.get<Rigidbody>();
  copy_object.set_position({5, 0, 0});
  original.set_velocity({0, 1, 0});
  copy.set_velocity({0, -1, 0});
  step(10);
  EXPECT_NEAR(original.object().position().y, 0.2f, 1e-5);
  EXPECT_NEAR(copy_object.position().y, -0.2f, 1e-5);
  EXPECT_NEAR(copy_object.position().x, 5, 1e-5);
}

// A kinematic body goes where its object is put, ignores gravity, and carries what rests on it.
TEST_F(PhysicsTest, AKinematicBodyIsMovedByCodeAndPushesOthers) {
  GameObject& lift = scene->create("Lift");
  lift.add<BoxCollider>().size = {4, 0.5f, 4};
  Rigidbody& platform = lift.add<Rigidbody>();
  platform.set_kinematic(true);
  Rigidbody& crate = make_box({0, 0.75f, 0});
  step(20);
  EXPECT_EQ(lift.position(), Vec3(0));
  EXPECT_NEAR(crate.object().position().y, 0.75f, 0.02f);
  for (int i = 1; i <= 50; ++i) {
    lift.set_position({0, 0.02f * i, 0});  // rising at 1 m/s
    step();
  }
  EXPECT_NEAR(platform.velocity().y, 1, 1e-3);
  EXPECT_NEAR(crate.object().position().y, 1.75f, 0.05f);
  EXPECT_NEAR(crate.velocity().y, 1, 0.1f);
}

}  // namespace
}  // namespace uptilt::test
