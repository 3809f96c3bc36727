// The timed gate race: gate detection, the start sequence, false starts, gate passes in order and
// direction, laps and times, and the abort reset.

#include <cmath>
#include <regex>

#include "flight_fixture.h"

namespace uptilt::test {
namespace {

class Race : public FlightTest {
 protected:
  Race() {
    pref("race", 1);
    pref("gravity", 0);
    spec.quad_position = {0, 20, -30};
    spec.gate_numbers = {1, 2, 3};
  }

  GameObject* gate(int n) const { return scene().find_any("Gate " + std::to_string(n)); }
  int32_t current() const { return field<int32_t>("currentgate"); }

  // Flies the quad through gate n from 2 m before it, along (or against) its forward.
  void fly_through(int n, bool forward = true) {
    const Vec3 f = gate(n)->forward();
    const float side = forward ? 1.0f : -1.0f;
    object("qav250").set_position(gate(n)->position() - side * 2.0f * f);
    body().set_velocity(side * 15.0f * f);
    step(12);
    // Out of the way again, at rest.
    object("qav250").set_position({0, 20, -30});
    body().set_velocity(Vec3{0});
    body().set_angular_velocity(Vec3{0});
    step(1);
  }

  void start_race() {
    load();
    step(90);
    ASSERT_EQ(text("Timer"), "GO!");
  }
};

TEST_F(Race, GatesAreRenumberedInOrderAndHidden) {
  spec.gate_numbers = {7, 3, 39, 12};
  pref("race", 0);
  load();
  EXPECT_EQ(field<int32_t>("numgates"), 3);
  const auto gates = field<std::vector<GameObject*>>("gate");
  const auto lights = field<std::vector<GameObject*>>("gatelight");
  ASSERT_EQ(gates.size(), 39u);
  EXPECT_EQ(gates[0], nullptr);
  // Found in the order of their numbers: 3, 7, 12.
  const Vec3 placed[] = {FlightScene::gate_position(1), FlightScene::gate_position(0),
                         FlightScene::gate_position(3)};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_NE(gates[n], nullptr);
    EXPECT_EQ(gates[n]->name(), "Gate " + std::to_string(n));
    EXPECT_EQ(gates[n]->position(), placed[n - 1]);
    EXPECT_FALSE(gates[n]->active_self());
    EXPECT_EQ(lights[n], gates[n]->children().front());
    EXPECT_FALSE(lights[n]->active_self());
  }
  EXPECT_EQ(gates[4], nullptr);
  EXPECT_TRUE(gate(39)->active_self());  // beyond 38: not a gate
}

TEST_F(Race, StartSequenceRunsTheLampsAndShowsGateOneAtStepNinety) {
  load();
  EXPECT_EQ(text("Timer"), "");
  step(1);
  EXPECT_EQ(text("Timer"), "Get ready");
  EXPECT_EQ(text("Text"), "Abort Race");
  EXPECT_EQ(alpha("Canvas"), 1.0f);
  EXPECT_TRUE(sound("Lampa_ljud", 0).playing());
  const float lit[][5] = {
      // Lampa 1 … 5 after step: 1, 30, 31, 60, 61, 89, 90, 91, 120, 150, 151
      {1, 0.2f, 0.2f, 0.2f, 0.2f},
      {1, 0.2f, 0.2f, 0.2f, 0.2f},
      {0.2f, 1, 0.2f, 0.2f, 0.2f},
      {0.2f, 1, 0.2f, 0.2f, 0.2f},
      {0.2f, 0.2f, 1, 0.2f, 0.2f},
      {0.2f, 0.2f, 1, 0.2f, 0.2f},
      {0.2f, 0.2f, 1, 0.2f, 0.2f},
      {0.2f, 0.2f, 0.2f, 1, 0.2f},
      {0.2f, 0.2f, 0.2f, 1, 0.2f},
      {0.2f, 0.2f, 0.2f, 1, 0.2f},
      {0, 0, 0, 0, 0},
  };
  const int at[] = {1, 30, 31, 60, 61, 89, 90, 91, 120, 150, 151};
  int done = 1;
  for (size_t row = 0; row < std::size(at); ++row) {
    step(at[row] - done);
    done = at[row];
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(alpha(("Lampa " + std::to_string(k + 1)).c_str()), lit[row][k])
          << "Lampa " << k + 1 << " after step " << at[row];
    if (at[row] == 89) {
      EXPECT_EQ(text("Timer"), "Get ready");
      EXPECT_FALSE(gate(1)->active_self());
      EXPECT_EQ(current(), 0);
    }
    if (at[row] == 90) {
      EXPECT_EQ(text("Timer"), "GO!");
      EXPECT_TRUE(sound("Lampa_ljud", 1).playing());
      EXPECT_EQ(current(), 1);
      EXPECT_TRUE(gate(1)->active_self());
      EXPECT_TRUE(gate(1)->children().front()->active_self());
      EXPECT_FALSE(gate(2)->active_self());
      EXPECT_FLOAT_EQ(field<float>("racingtimer"), clock());
    }
  }
  // The whole-second clock takes over after the lamps: "1" at step 152, 1.24 s after the start.
  EXPECT_EQ(text("Timer"), "GO!");
  step(1);
  EXPECT_EQ(text("Timer"), "1");
  step(37);  // step 189: 1.98 s
  EXPECT_EQ(text("Timer"), "1");
  step(2);
  EXPECT_EQ(text("Timer"), "2");
}

TEST_F(Race, MovingFromTheStepTwentyPlaceBeforeTheSignalIsAFalseStart) {
  load();
  step(19);
  object("qav250").set_position({0, 20, -25});  // before step 20: no false start
  step(1);
  object("qav250").set_position({0.79f, 20, -25});  // within 0.8 of the step-20 place
  step(20);
  ASSERT_EQ(text("Timer"), "Get ready");
  ASSERT_EQ(pref("race"), 1);
  object("qav250").set_position({0.81f, 20, -25});
  step(1);
  EXPECT_EQ(text("Timer"), "False start");
  EXPECT_EQ(pref("race"), 3);
  EXPECT_TRUE(sound("Lampa_ljud", 2).playing());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(alpha(("Lampa " + std::to_string(k)).c_str()), 0.2f);
  EXPECT_EQ(alpha("Lampa 5"), 1.0f);
  step(1);  // the reset
  EXPECT_EQ(pref("race"), 0);
  EXPECT_EQ(text("Text"), "Timed Race");
  EXPECT_EQ(text("Timer"), "False start");
  EXPECT_EQ(alpha("Lampa 5"), 1.0f);
  EXPECT_EQ(field<int32_t>("racingcounter"), 41);
}

TEST_F(Race, MovingAfterTheSignalIsNoFalseStart) {
  start_race();
  object("qav250").set_position({5, 20, -25});
  step(5);
  EXPECT_EQ(pref("race"), 1);
  EXPECT_EQ(text("Timer"), "GO!");
}

TEST_F(Race, GatesCountOnlyInOrderAndForward) {
  start_race();
  // Only the shown gate counts, and only forward.
  fly_through(1, false);
  EXPECT_EQ(current(), 1);
  EXPECT_TRUE(gate(1)->active_self());
  quad().on_trigger_enter(object("Terrain"));
  quad().on_trigger_enter(*gate(2));
  EXPECT_EQ(current(), 1);
  // The direction test at its bound: more than 90° off the gate's forward is backwards.
  const Vec3 f = gate(1)->forward();
  const Vec3 side = gate(1)->right();
  body().set_velocity(10.0f *
                      (std::cos(glm::radians(91.0f)) * f + std::sin(glm::radians(91.0f)) * side));
  quad().on_trigger_enter(*gate(1));
  EXPECT_EQ(current(), 1);
  fly_through(1);
  EXPECT_EQ(current(), 2);
  EXPECT_FALSE(gate(1)->active_self());
  EXPECT_TRUE(gate(2)->active_self());
  EXPECT_TRUE(gate(2)->children().front()->active_self());
  EXPECT_TRUE(sound("Lampa_ljud", 3).playing());
  body().set_velocity(10.0f *
                      (std::cos(glm::radians(89.0f)) * f + std::sin(glm::radians(89.0f)) * side));
  quad().on_trigger_enter(*gate(2));
  EXPECT_EQ(current(), 3);
  body().set_velocity(Vec3{0});  // at rest: counts without the direction test
  quad().on_trigger_enter(*gate(3));
  EXPECT_EQ(pref("race"), 0);
}

TEST_F(Race, OneLapShowsTheTotalTimeOnly) {
  start_race();
  const float started = field<float>("racingtimer");
  for (int n = 1; n <= 3; ++n) fly_through(n);
  EXPECT_EQ(pref("race"), 0);
  EXPECT_EQ(text("laptimes"), "");
  const std::string timer = text("Timer");
  ASSERT_TRUE(std::regex_match(timer, std::regex(R"(Time: \d+\.\d\ds)"))) << timer;
  EXPECT_NEAR(std::stof(timer.substr(6)), clock() - started, 0.3f);
  EXPECT_EQ(text("Text"), "Timed Race");
  EXPECT_TRUE(sound("Lampa_ljud", 4).playing());
  EXPECT_LT(field<int32_t>("muscounter"), 14);  // reset at the pass, a few idle steps since
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(gate(n)->active_self()) << n;
  // Finished: gates stay hidden and the sequence stops.
  step(5);
  EXPECT_EQ(text("Timer"), timer);
}

TEST_F(Race, ThreeLapsWriteThreeLapLinesAndFinishOnTheThirdPassOfTheLastGate) {
  pref("laps", 3);
  start_race();
  for (int lap = 1; lap <= 3; ++lap) {
    for (int n = 1; n <= 3; ++n) fly_through(n);
    EXPECT_EQ(field<int32_t>("lapcounter"), lap);
    EXPECT_EQ(pref("race"), lap < 3 ? 1 : 0);
    if (lap < 3) {
      EXPECT_EQ(current(), 1);
    }
  }
  const std::string lines = text("laptimes");
  const std::regex line(R"(Lap (\d): (\d+\.\d\d)s\r\n)");
  float sum = 0;
  int count = 0;
  for (auto it = std::sregex_iterator(lines.begin(), lines.end(), line);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1].str(), std::to_string(++count));
    sum += std::stof((*it)[2].str());
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(field<std::string>("laptimestext"), lines);
  const std::string timer = text("Timer");
  ASSERT_EQ(timer.rfind("Time: ", 0), 0u) << timer;
  EXPECT_NEAR(std::stof(timer.substr(6)), sum, 0.021f);
}

TEST_F(Race, ASingleGateCompletesALapAtEachPass) {
  spec.gate_numbers = {4};
  pref("laps", 3);
  start_race();
  fly_through(1);
  EXPECT_EQ(field<int32_t>("lapcounter"), 1);
  EXPECT_EQ(current(), 1);
  EXPECT_TRUE(gate(1)->active_self());
  fly_through(1);
  fly_through(1);
  EXPECT_EQ(pref("race"), 0);
}

TEST_F(Race, AbortResetClearsTheListAndHidesTheGates) {
  pref("laps", 3);
  start_race();
  for (int n = 1; n <= 3; ++n) fly_through(n);
  ASSERT_NE(text("laptimes"), "");
  const std::string timer = text("Timer");
  pref("race", 3);  // as the HUD's race button does
  step(1);
  EXPECT_EQ(pref("race"), 0);
  EXPECT_EQ(text("Text"), "Timed Race");
  EXPECT_EQ(text("laptimes"), "");
  EXPECT_EQ(field<std::string>("laptimestext"), "");
  EXPECT_EQ(field<int32_t>("muscounter"), 0);
  EXPECT_EQ(text("Timer"), timer);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(gate(n)->active_self()) << n;
}

TEST_F(Race, WithoutGatesTheRaceStopsAfterOneStep) {
  spec.gate_numbers.clear();
  load();
  step(1);
  EXPECT_EQ(pref("race"), 0);
  EXPECT_EQ(field<int32_t>("racingcounter"), 1);
  EXPECT_EQ(text("Timer"), "Get ready");
  step(3);
  EXPECT_EQ(field<int32_t>("racingcounter"), 1);
}

}  // namespace
}  // namespace uptilt::test
