// The settings screen against the flight that follows it: the demonstration quads' readouts
// are the rates the quad flies after "back".

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "settings_console.h"

namespace uptilt::test {
namespace {

// ---- The flight that follows ----------------------------------------------------------------

// Steady full-stick rates in acro at high rates on the meadow, from whatever the store holds.
struct FlownRates {
  double yaw, roll;  // deg/s, × 57.3 as the screen shows them
};
FlownRates fly(GameProcess& game) {
  FlownRates out{};
  for (int axis = 0; axis < 2; ++axis) {
    game.send("pref set keyboardinput 2");
    game.send("pref set stabilizer 1");
    game.send("pref set rates 1");
    game.send("load 8");
    game.send("set qav250 position 0 120 0");
    game.send(axis == 0 ? "axis LeftHorizontal 1" : "axis RightHorizontal 1");
    game.send("steps 60");
    const Json w = game.send("get qav250")["components"]["Rigidbody"]["angular_velocity"];
    (axis == 0 ? out.yaw : out.roll) =
        std::abs(w[axis == 0 ? 1 : 2].get<double>()) * kDegreesPerRadian;
    game.send(axis == 0 ? "axis LeftHorizontal 0" : "axis RightHorizontal 0");
  }
  return out;
}

struct Stored {
  const char* name;
  std::vector<std::pair<const char*, int>> keys;
};

std::string store_name(const testing::TestParamInfo<Stored>& p) {
  return p.param.name;
}

class SettingsAgainstFlight : public testing::TestWithParam<Stored> {};

TEST_P(SettingsAgainstFlight, TheReadoutsAreTheRatesFlownAfterBack) {
  Settings s;
  for (const auto& [key, value] : GetParam().keys) s.set(key, value);
  s.send("load 2");
  s.send("steps 100");
  const double yaw = s.rate("Slideryaw"), roll = s.rate("Slidercyclic");
  s.click("back");
  s.send("frames 1");
  const FlownRates flown = fly(*s.game);
  std::printf("%s: screen %.0f / %.0f deg/s, flown %.1f / %.1f deg/s\n", GetParam().name, yaw, roll,
              flown.yaw, flown.roll);
  EXPECT_NEAR(flown.yaw, yaw, 0.51);
  EXPECT_NEAR(flown.roll, roll, 0.51);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsAgainstFlight,
    testing::Values(
        Stored{"defaults", {}},
        Stored{"snappy3",
               {{"yawrate", 5220}, {"cyclicrate", 6475}, {"drag", 50}, {"angulardrag", 3330}}},
        Stored{"heavy",
               {{"yawrate", 2000}, {"cyclicrate", 2500}, {"mass", 80}, {"angulardrag", 4000}}}),
    store_name);

TEST(SettingsAgainstFlight, ANeverWrittenAngularDragShowsFasterThanItFlies) {
  // Without "back" the flight reads its own default angular drag, 30, not the screen's 23.1.
  Settings s;
  s.send("steps 100");
  const double yaw = s.rate("Slideryaw");
  const FlownRates flown = fly(*s.game);
  EXPECT_GT(yaw, flown.yaw * 1.5);
  s.set("angulardrag", 2310);
  EXPECT_NEAR(fly(*s.game).yaw, yaw, 0.51) << "with the screen's value stored they agree";
}

TEST(SettingsAgainstFlight, HighYawFromPresetAndBackTurnsFasterInFlight) {
  Settings s;
  const double before = fly(*s.game).yaw;
  s.send("load 2");
  s.click("preset_snappy3");
  s.send("frames 1");
  s.click("back");
  s.send("frames 1");
  const double after = fly(*s.game).yaw;
  std::printf("full-stick yaw: %.0f deg/s before, %.0f deg/s after snappy 3\n", before, after);
  EXPECT_GT(after, before * 2);
}

}  // namespace
}  // namespace uptilt::test
