// The test force: one fixed step of push from the two movement axes, on a body with nothing
// else acting on it, so that the velocity after the step is F ÷ m × dt exactly.

#include "misc/force.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"

namespace uptilt::test {
namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 250;
constexpr float kMass = 2;

struct Push {
  float horizontal;
  float vertical;
};

void PrintTo(const Push& p, std::ostream* os) {
  *os << p.horizontal << ", " << p.vertical;
}

class TestForce : public testing::TestWithParam<Push> {
 protected:
  TestForce() {
    install_physics(engine);
    engine.set_scene_builder([](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "force");
      e.add_modules(*scene);
      GameObject& box = scene->create("Box");
      box.add<BoxCollider>();
      Rigidbody& body = box.add<Rigidbody>();
      body.set_mass(kMass);
      body.set_use_gravity(false);
      box.add<force>().speed = kSpeed;
      return scene;
    });
    EXPECT_TRUE(engine.load_now(0));
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
};

TEST_P(TestForce, PushesAlongWorldXAndZByTheAxesTimesSpeedTimesTheStep) {
  const Push p = GetParam();
  input.set_axis("Horizontal", p.horizontal);
  input.set_axis("Vertical", p.vertical);
  input.begin_frame(kStep);
  engine.run_frame(kStep);
  ASSERT_EQ(engine.fixed_step_count(), 1);
  const Vec3 v = engine.scene()->find("Box")->get<Rigidbody>()->velocity();
  // F = axis × speed × dt, then v = F ÷ m × dt.
  EXPECT_FLOAT_EQ(v.x, p.horizontal * kSpeed * kStep / kMass * kStep);
  EXPECT_EQ(v.y, 0.0f) << "nothing vertical";
  EXPECT_FLOAT_EQ(v.z, p.vertical * kSpeed * kStep / kMass * kStep);
}

INSTANTIATE_TEST_SUITE_P(Axes, TestForce,
                         testing::Values(Push{0, 0}, Push{1, 0}, Push{0, -1}, Push{-0.5f, 0.25f}));

}  // namespace
}  // namespace uptilt::test
