// A body that would take a NaN or an infinity keeps its last finite pose, stops, and the world
// says so in the log once.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "physics_fixture.h"

namespace uptilt::test {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr const char* kRefused = "physics: refused a non-finite state of Faulty";

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct Fault {
  const char* name;
  // Applied before every faulty step; `undo` puts a lasting setting back.
  std::function<void(Rigidbody&)> apply;
  std::function<void(Rigidbody&)> undo;
};
void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

void nothing(Rigidbody&) {}

class NonFinite : public PhysicsTest, public testing::WithParamInterface<Fault> {
 protected:
  // A free box flying and turning, so "kept" is its pose of the last finite step.
  Rigidbody& flying() {
    Rigidbody& rb = make_free_box({0, 5, 0});
    rb.object().set_name("Faulty");
    rb.set_velocity({1, 2, 3});
    rb.set_angular_velocity({0.5f, 1, 0});
    step(5);
    engine.log().take_lines();
    return rb;
  }

  int refusals() {
    int n = 0;
    for (const std::string& line : engine.log().take_lines()) n += line == kRefused;
    return n;
  }
};

TEST_P(NonFinite, KeepsTheLastFinitePoseStopsAndSaysSoOnce) {
  Rigidbody& rb = flying();
  GameObject& o = rb.object();
  const Vec3 kept_position = o.position();
  const Quat kept_rotation = o.rotation();

  for (int k = 0; k < 10; ++k) {
    GetParam().apply(rb);
    step();
    ASSERT_TRUE(finite(o.position())) << "step " << k;
    ASSERT_TRUE(finite(o.rotation())) << "step " << k;
    EXPECT_EQ(o.position(), kept_position) << "step " << k;
    EXPECT_LT(angle_between(o.rotation(), kept_rotation), 1e-5f) << "step " << k;
    EXPECT_EQ(rb.velocity(), Vec3(0)) << "step " << k;
    EXPECT_EQ(rb.angular_velocity(), Vec3(0)) << "step " << k;
  }
  EXPECT_EQ(refusals(), 1) << "one line for the body, however long the fault lasts";

  // The fault gone, the body answers forces again.
  GetParam().undo(rb);
  rb.set_velocity({0, 1, 0});
  step();
  EXPECT_GT(o.position().y, kept_position.y);
  EXPECT_TRUE(finite(rb.velocity()));
}

// Faults, each applied before every faulty step.
void nan_force(Rigidbody& rb) {
  rb.add_force({kNan, 0, 0});
}
void infinite_relative_force(Rigidbody& rb) {
  rb.add_relative_force({0, kInf, 0});
}
// Each finite, the sum overflows: 3e38 N on 1 g.
void overflowing_force(Rigidbody& rb) {
  rb.set_mass(0.001f);
  rb.add_force({3e38f, 0, 0});
}
void nan_torque(Rigidbody& rb) {
  rb.add_torque({0, kNan, 0});
}
void infinite_relative_torque(Rigidbody& rb) {
  rb.add_relative_torque({-kInf, 0, 0});
}
void nan_velocity(Rigidbody& rb) {
  rb.set_velocity({0, kNan, 0});
}
void infinite_angular_velocity(Rigidbody& rb) {
  rb.set_angular_velocity({kInf, 0, 0});
}
void nan_mass(Rigidbody& rb) {
  rb.set_mass(kNan);
}
void unit_mass(Rigidbody& rb) {
  rb.set_mass(1);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, NonFinite,
    testing::Values(Fault{"nan_force", nan_force, nothing},
                    Fault{"infinite_relative_force", infinite_relative_force, nothing},
                    Fault{"overflowing_force", overflowing_force, unit_mass},
                    Fault{"nan_torque", nan_torque, nothing},
                    Fault{"infinite_relative_torque", infinite_relative_torque, nothing},
                    Fault{"nan_velocity", nan_velocity, nothing},
                    Fault{"infinite_angular_velocity", infinite_angular_velocity, nothing},
                    Fault{"nan_mass", nan_mass, unit_mass}),
    [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

class Refusal : public PhysicsTest {};

TEST_F(Refusal, APoseWrittenByCodeIsRefusedAndTheBodyStaysWhereItWas) {
  Rigidbody& rb = make_free_box({0, 5, 0});
  rb.object().set_name("Faulty");
  rb.set_velocity({1, 0, 0});
  step(3);
  const Vec3 kept = rb.object().position();
  engine.log().take_lines();

  rb.object().set_position({kNan, 0, 0});
  step();
  EXPECT_EQ(rb.object().position(), kept);
  EXPECT_EQ(rb.velocity(), Vec3(0));
  int lines = 0;
  for (const std::string& line : engine.log().take_lines()) lines += line == kRefused;
  EXPECT_EQ(lines, 1);
}

TEST_F(Refusal, OnlyTheFaultyBodyIsStoppedAndNamed) {
  Rigidbody& faulty = make_free_box({0, 5, 0});
  faulty.object().set_name("Faulty");
  Rigidbody& sound = make_free_box({10, 5, 0});
  sound.object().set_name("Sound");
  sound.set_velocity({0, 0, 2});
  step();
  engine.log().take_lines();

  faulty.add_force({kNan, 0, 0});
  const Vec3 before = sound.object().position();
  step();
  EXPECT_NEAR(sound.object().position().z - before.z, 2 * 0.02f, 1e-5f);
  EXPECT_EQ(sound.velocity(), Vec3(0, 0, 2));
  const auto lines = engine.log().take_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kRefused);
}

TEST_F(Refusal, HugeButFiniteMotionIsKept) {
  Rigidbody& rb = make_free_box({0, 5, 0});
  rb.add_force({1e30f, 0, 0});
  step();
  EXPECT_GT(rb.velocity().x, 1e28f);
  EXPECT_TRUE(finite(rb.object().position()));
  EXPECT_TRUE(engine.log().take_lines().empty());
}

TEST_F(Refusal, ARestingBodyOnTheGroundWithANanMassNeverGoesNonFinite) {
  make_ground();
  Rigidbody& rb = make_box({0, 0.5f, 0});
  rb.object().set_name("Faulty");
  step(10);
  rb.set_mass(kNan);
  for (int k = 0; k < 20; ++k) {
    step();
    ASSERT_TRUE(finite(rb.object().position())) << k;
    ASSERT_TRUE(finite(rb.object().rotation())) << k;
    ASSERT_TRUE(finite(rb.velocity())) << k;
  }
}

}  // namespace
}  // namespace uptilt::test
