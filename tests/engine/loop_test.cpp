#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace uptilt::test {
namespace {

class StepCounter : public Component {
  UPTILT_COMPONENT(StepCounter)
 public:
  int fixed = 0;
  int updates = 0;
  float first_step_time = -1;
  void fixed_update() override {
    if (fixed++ == 0) first_step_time = engine().time().time();
  }
  void update() override { ++updates; }
};

struct Loop : testing::Test, EngineFixture {
  StepCounter* counter = nullptr;
  Loop() {
    scenes[0] = [this](Scene& s) { counter = &s.create("c").add<StepCounter>(); };
    engine.load_now(0);
  }
};

TEST_F(Loop, SixtyFramesOfASixtiethHoldFiftySteps) {
  frames(60);
  EXPECT_EQ(counter->fixed, 50);
  EXPECT_EQ(counter->updates, 60);
  frames(600);
  EXPECT_EQ(counter->fixed, 550);  // no drift over a long run
  EXPECT_EQ(engine.fixed_step_count(), 550);
}

TEST_F(Loop, TimeScaleZeroRunsFramesButNoSteps) {
  engine.time().set_time_scale(0);
  frames(100);
  EXPECT_EQ(counter->fixed, 0);
  EXPECT_EQ(counter->updates, 100);
  EXPECT_FLOAT_EQ(engine.time().time(), 0);
  engine.time().set_time_scale(2);
  frames(3);  // 0.1 s of game time
  EXPECT_EQ(counter->fixed, 5);
}

TEST_F(Loop, LongFramesAreCappedAtAThirdOfASecond) {
  frames(1, 5.0f);
  EXPECT_EQ(counter->fixed, 16);  // 0.3333 s / 0.02 s
  EXPECT_NEAR(engine.time().time(), 1.0f / 3.0f, 1e-6f);
}

TEST_F(Loop, FixedStepLengthAndClockInsideAStep) {
  engine.time().set_fixed_delta_time(0.01f);
  frames(6);  // 0.1 s
  EXPECT_EQ(counter->fixed, 10);
  EXPECT_NEAR(counter->first_step_time, 0.01f, 1e-6f);
}

}  // namespace
}  // namespace uptilt::test
