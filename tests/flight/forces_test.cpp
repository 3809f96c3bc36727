// Thrust, ceiling, ground effect, edge push, and the rotation torques of the flight modes,
// measured on the body after real physics steps.

#include <cmath>
#include <ostream>

#include "flight_fixture.h"

namespace uptilt::test {
namespace {

// A degree angle of the engine's Euler convention (0 … 360) as −180 … 180.
float signed_deg(float d) {
  return d > 180 ? d - 360 : d;
}

class InTheAir : public FlightTest {
 protected:
  InTheAir() {
    pref("gravity", 0);
    spec.quad_position = {0, 50, 0};
  }
};

struct LevelCase {
  int32_t rates, maxangle;
  Vec2 right_stick;   // (H, V): V forward pitches nose down, H left rolls left
  float pitch, roll;  // degrees held
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "rates " << c.rates << " max " << c.maxangle << " pitch " << c.pitch << " roll " << c.roll;
}

class SelfLevelling : public InTheAir, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SelfLevelling, SettlesAtTheCommandedAttitude) {
  const LevelCase& c = GetParam();
  pref("rates", c.rates);
  pref("selflevelingmaxangle", c.maxangle);
  spec.quad_euler = {20, 0, -15};
  load();
  hold_sticks({0, -1}, c.right_stick);
  step(150);
  const Vec3 e = object("qav250").local_euler();
  EXPECT_NEAR(signed_deg(e.x), c.pitch, 0.2f);
  EXPECT_NEAR(signed_deg(e.z), c.roll, 0.2f);
  // Held, not passing through: the rotation has died down.
  EXPECT_LT(glm::length(body().angular_velocity()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Attitudes, SelfLevelling,
    ::testing::Values(LevelCase{0, 45, {0, 0}, 0, 0}, LevelCase{1, 45, {0, 0}, 0, 0},
                      LevelCase{0, 45, {0, 1}, 45, 0}, LevelCase{1, 45, {0, 1}, 45, 0},
                      LevelCase{0, 45, {-1, 0}, 0, 45}, LevelCase{0, 30, {1, 0}, 0, -30},
                      LevelCase{0, 30, {0, -0.5f}, -15, 0}));

class SelfLevellingGain : public InTheAir, public ::testing::WithParamInterface<int32_t> {};

// The first step from rest, 20° nose down with the sticks centred: τ = −20 × rate × 0.15 × 1.2,
// then one step of ω += τ/I dt and the angular drag's × 0.4.
TEST_P(SelfLevellingGain, TorqueIsProportionalToTheAngleAndTheRate) {
  pref("rates", GetParam());
  spec.quad_euler = {20, 0, 0};
  load();
  step(1);
  const float rate = GetParam() == 1 ? 1.0f : 0.5f;
  const float torque = -20 * rate * 0.15f * 0.02f * 60.0f;
  const float expected = torque / body().inertia().x * 0.02f * 0.4f;
  const Vec3 w = object("qav250").inverse_transform_direction(body().angular_velocity());
  EXPECT_NEAR(w.x, expected, 0.002f * std::fabs(expected));
}

INSTANTIATE_TEST_SUITE_P(Rates, SelfLevellingGain, ::testing::Values(0, 1));

struct RateCase {
  int32_t rates;
  Vec2 left, right;  // touch sticks (H, V) in mode 2
  int axis;          // body axis of the rotation: 0 pitch, 1 yaw, 2 roll
  float torque;      // N·m expected about that axis
};
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << "rates " << c.rates << " axis " << c.axis << " torque " << c.torque;
}

class AcroRates : public InTheAir, public ::testing::WithParamInterface<RateCase> {};

// With angular drag 30 each step scales ω by k = 0.4 after adding a = τ/I · dt, so a held stick
// settles at ω = k a / (1 − k).
TEST_P(AcroRates, SteadyRateMatchesTorqueOverInertia) {
  const RateCase& c = GetParam();
  pref("stabilizer", 1);
  pref("rates", c.rates);
  load();
  hold_sticks(c.left, c.right);
  step(40);
  const Vec3 w = object("qav250").inverse_transform_direction(body().angular_velocity());
  const float dt = 0.02f, k = 1 - 30 * dt;
  const float a = c.torque / body().inertia()[c.axis] * dt;
  const float expected = k * a / (1 - k);
  EXPECT_NEAR(w[c.axis], expected, 0.005f * std::fabs(expected));
  for (int other = 0; other < 3; ++other) {
    if (other == c.axis) continue;
    EXPECT_NEAR(w[other], 0, 1e-3f) << "axis " << other;
  }
  RecordProperty("steady_rate_rad_per_s", std::to_string(w[c.axis]));
}

constexpr float kDeltatid = 0.02f * 60.0f;
constexpr float kYawFull = 13.55f * kDeltatid * 0.922f;  // full stick, high rates
constexpr float kCyclicFull = 0.4f * 16.79f * kDeltatid;

INSTANTIATE_TEST_SUITE_P(
    Sticks, AcroRates,
    ::testing::Values(RateCase{1, {1, -1}, {0, 0}, 1, kYawFull},         // yaw right
                      RateCase{0, {1, -1}, {0, 0}, 1, kYawFull * 0.5f},  // low rates halve
                      RateCase{1, {0, -1}, {-1, 0}, 2, kCyclicFull},     // roll left
                      RateCase{0, {0, -1}, {-1, 0}, 2, kCyclicFull * 0.5f},
                      RateCase{1, {0, -1}, {0, 1}, 0, kCyclicFull},  // nose down
                      // Half stick: the expo curve's 0.208333 of the full torque.
                      RateCase{1, {0, -1}, {0, -0.5f}, 0, -kCyclicFull * 0.20833333f}));

struct CeilingCase {
  float height;
  float vy;  // after one step at full throttle from rest
};
void PrintTo(const CeilingCase& c, std::ostream* os) {
  *os << "height " << c.height;
}

class Ceiling : public FlightTest, public ::testing::WithParamInterface<CeilingCase> {};

// v = (F/m − g) dt (1 − drag dt) with F = 50 × 1.2 = 60 below the ceiling and 0 from it on.
TEST_P(Ceiling, CutsTheThrustFromTwoHundredUp) {
  spec.quad_position = {0, GetParam().height, 0};
  load();
  hold_sticks({0, 1}, {0, 0});
  step(1);
  EXPECT_NEAR(body().velocity().y, GetParam().vy, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Heights, Ceiling,
                         ::testing::Values(CeilingCase{199.5f, (120 - 40) * 0.02f * 0.984f},
                                           CeilingCase{200, -40 * 0.02f * 0.984f},
                                           CeilingCase{250, -40 * 0.02f * 0.984f}));

struct GroundCase {
  float distance;  // of the ray, from 0.1 above the body's origin to the ground
  float k;         // extra thrust factor (1 − d)⁵
};
void PrintTo(const GroundCase& c, std::ostream* os) {
  *os << "distance " << c.distance;
}

class GroundEffect : public FlightTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundEffect, AddsThrustNearTheGround) {
  pref("gravity", 0);
  pref("drag", 0);
  spec.quad_position = {0, GetParam().distance - 0.1f, 0};
  load();
  hold_sticks({0, 1}, {0, 0});
  step(1);
  const float free_air = 60 / 0.5f * 0.02f;
  EXPECT_NEAR(body().velocity().y / free_air - 1, GetParam().k, 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, GroundEffect,
                         ::testing::Values(GroundCase{0.25f, 0.2373047f},
                                           GroundCase{0.5f, 0.03125f}, GroundCase{0.8f, 0.00032f},
                                           GroundCase{1.0f, 0}, GroundCase{1.5f, 0}));

TEST_F(FlightTest, GroundEffectIsAlongTheBodyAxisWhateverTheAttitude) {
  pref("gravity", 0);
  pref("drag", 0);
  pref("stabilizer", 1);
  spec.quad_euler = {0, 0, 20};  // rolled left 20°
  spec.quad_position = {0, 0.3f, 0};
  load();
  hold_sticks({0, 1}, {0, 0});
  step(1);
  // The ray runs along the body's down axis to the flat ground.
  const float d = 0.4f / std::cos(glm::radians(20.0f));
  const float k = std::pow(1 - d, 5.0f);
  const Vec3 up = object("qav250").up();
  const Vec3 v = body().velocity();
  EXPECT_NEAR(glm::length(v), 60 / 0.5f * 0.02f * (1 + k), 2e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(v), up), 1, 1e-4f);
}

// The play area is the active "Terrain" of every step: moved, deactivated or replaced between
// two steps, the next step's area follows.
TEST_F(FlightTest, PlayAreaFollowsTheTerrainOfEveryStep) {
  load();
  auto area = [&] {
    return Vec4{field<float>("txpos"), field<float>("tzpos"), field<float>("txsize"),
                field<float>("tzsize")};
  };
  GameObject& first = object("Terrain");
  step(1);
  EXPECT_EQ(area(), (Vec4{-100, -100, 200, 200}));
  first.set_position({-50, 0, -60});
  step(1);
  EXPECT_EQ(area(), (Vec4{-50, -60, 200, 200}));
  first.set_active(false);
  step(1);
  EXPECT_EQ(area(), (Vec4{-5000, -5000, 15000, 15000}));
  first.set_active(true);
  step(1);
  EXPECT_EQ(area(), (Vec4{-50, -60, 200, 200}));
  scene().destroy(first);
  GameObject& second = scene().create("Terrain");
  second.set_position({-300, 0, -400});
  second.add<Terrain>().size = {600, 10, 800};
  step(1);
  EXPECT_EQ(area(), (Vec4{-300, -400, 600, 800}));
}

struct EdgeCase {
  const char* what;
  int scene;
  bool terrain;
  Vec3 position;
  Vec3 push;  // world force expected, N
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.what;
}

class EdgePush : public FlightTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgePush, PushesBackFromWithinTenOfTheEdges) {
  const EdgeCase& c = GetParam();
  pref("gravity", 0);
  pref("drag", 0);
  spec.build_index = c.scene;
  spec.terrain = c.terrain;
  spec.quad_position = c.position;
  load();
  step(1);
  const Vec3 expected = c.push / 0.5f * 0.02f;
  const Vec3 v = body().velocity();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], expected[k], 1e-4f) << c.what << " axis " << k;
}

// The terrain spans −100 … 100 on x and z.
INSTANTIATE_TEST_SUITE_P(
    Places, EdgePush,
    ::testing::Values(EdgeCase{"inside", 8, true, {0, 50, 0}, Vec3{0}},
                      EdgeCase{"low x", 8, true, {-95, 50, 0}, {100, 10, 0}},
                      EdgeCase{"at the margin", 8, true, {-90, 50, 0}, {100, 10, 0}},
                      EdgeCase{"beyond", 8, true, {-130, 50, 0}, {100, 10, 0}},
                      EdgeCase{"high x", 8, true, {95, 50, 0}, {-100, 10, 0}},
                      EdgeCase{"low corner", 8, true, {-95, 50, -95}, {100, 20, 100}},
                      EdgeCase{"high corner", 8, true, {95, 50, 95}, {-100, 20, -100}},
                      EdgeCase{"island", 7, true, {-95, 50, -95}, Vec3{0}},
                      EdgeCase{"no terrain", 8, false, {9995, 50, 0}, {-100, 10, 0}},
                      EdgeCase{"no terrain low", 8, false, {-4995, 50, -4995}, {100, 20, 100}},
                      EdgeCase{"no terrain inside", 8, false, {-4985, 50, 9985}, Vec3{0}}));

}  // namespace
}  // namespace uptilt::test
