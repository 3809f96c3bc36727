// The "5-inch racer" profile chosen on the settings screen and flown in the meadow through the
// console: hover throttle, top speed, climb rate, full-stick rates and the motor lag against a
// real racing quad's figures. The measured values are printed for the profile's documentation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "game_process.h"

namespace uptilt::test {
namespace {

constexpr int kMeadow = 8;
constexpr double kStep = 0.02;

double norm(const Json& v) {
  return std::sqrt(v[0].get<double>() * v[0].get<double>() +
                   v[1].get<double>() * v[1].get<double>() +
                   v[2].get<double>() * v[2].get<double>());
}

// Chooses the profile as a player does, leaves the screen, then flies the meadow with
// keyboard sticks in the given flight mode.
struct Racer {
  explicit Racer(int stabilizer) {
    game.send("click button_pilot");
    EXPECT_EQ(game.send("click profile_racer")["ok"], true);
    game.send("frames 2");
    EXPECT_EQ(game.send("click back")["ok"], true);
    game.send("frames 2");
    game.send("pref set keyboardinput 2");
    game.send("pref set stabilizer " + std::to_string(stabilizer));
    game.send("load " + std::to_string(kMeadow));
  }
  // Still, at the attitude and height given, with the throttle held at t.
  void place(double pitch_degrees, double height, double t) {
    game.send("set qav250 euler " + std::to_string(pitch_degrees) + " 0 0");
    game.send("set qav250 position 0 " + std::to_string(height) + " 0");
    game.send("set qav250 velocity 0 0 0");
    game.send("set qav250 angular_velocity 0 0 0");
    throttle(t);
  }
  void throttle(double t) { game.send("setfield qav250 addforce throttle " + std::to_string(t)); }
  Json body() { return game.send("get qav250")["components"]["Rigidbody"]; }
  Json velocity() { return body()["velocity"]; }
  GameProcess game{{"--headless", "--scene", "2"}};
};

TEST(RacerProfile, HoversNearTwentyTwoPercentThrottleInSelfLevelling) {
  Racer r(0);
  double low = 0.05, high = 0.6;
  for (int i = 0; i < 14; ++i) {
    const double t = (low + high) / 2;
    r.place(0, 100, t);
    r.game.send("steps 30");
    (r.velocity()[1].get<double>() > 0 ? high : low) = t;
  }
  const double hover = (low + high) / 2;
  std::printf("| hover throttle, self-levelling | %.1f %% |\n", hover * 100);
  EXPECT_NEAR(hover, 0.22, 0.02);
}

TEST(RacerProfile, LevelFullThrottleFlightTopsOutBetweenThirtyAndFortyMetresASecond) {
  Racer r(1);
  // Tilted until the thrust's upward part carries the weight: cos θ = 1 / 8.
  const double tilt = std::acos(0.65 * 9.81 / 51.0) * 180 / M_PI;
  r.place(tilt, 100, 1);
  r.game.send("steps 300");
  const Json v = r.velocity();
  const double horizontal = std::hypot(v[0].get<double>(), v[2].get<double>());
  r.game.send("steps 50");
  const Json later = r.velocity();
  const double horizontal_later = std::hypot(later[0].get<double>(), later[2].get<double>());
  std::printf("| top speed, level full throttle (%.1f deg tilt) | %.1f m/s (vertical %.2f m/s) |\n",
              tilt, horizontal_later, later[1].get<double>());
  EXPECT_GT(horizontal_later, 30);
  EXPECT_LT(horizontal_later, 40);
  EXPECT_LT(std::fabs(horizontal_later - horizontal), 0.5) << "steady";
  EXPECT_LT(std::fabs(later[1].get<double>()), 2.0) << "level";
}

TEST(RacerProfile, ClimbsAtFullThrottle) {
  Racer r(1);
  r.place(0, 20, 1);
  r.game.send("steps 50");
  const double after_one_second = r.velocity()[1].get<double>();
  r.game.send("steps 200");
  const double climb = r.velocity()[1].get<double>();
  std::printf("| climb rate, full throttle | %.1f m/s after 1 s, %.1f m/s steady |\n",
              after_one_second, climb);
  // 8:1 less the weight against both drags: about 33 m/s.
  EXPECT_GT(climb, 28);
  EXPECT_LT(climb, 38);
}

TEST(RacerProfile, FullStickRatesAreTheCurvesMaximum) {
  for (const char* axis : {"LeftHorizontal", "RightHorizontal", "RightVertical"}) {
    Racer r(1);
    r.place(0, 120, 0);
    r.game.send(std::string("axis ") + axis + " 1");
    r.game.send("steps 30");
    const double rate = norm(r.body()["angular_velocity"]) * 180 / M_PI;
    std::printf("| full-stick rate, %s | %.0f deg/s |\n", axis, rate);
    EXPECT_NEAR(rate, 666.7, 0.02 * 666.7) << axis;
  }
}

TEST(RacerProfile, TheMotorsAnswerAThrottleStepWithAShortLag) {
  Racer r(0);
  r.place(0, 100, 0.22);
  r.game.send("steps 20");
  double last = r.velocity()[1].get<double>();
  r.throttle(1);
  double accel[6];
  for (double& a : accel) {
    r.game.send("steps 1");
    const double v = r.velocity()[1].get<double>();
    a = (v - last) / kStep;
    last = v;
  }
  r.game.send("steps 10");
  const double settled = (r.velocity()[1].get<double>() - last) / (10 * kStep);
  std::printf(
      "| motor lag: climb acceleration per 20 ms step | %.0f %.0f %.0f %.0f ... %.0f m/s2 |\n",
      accel[0], accel[1], accel[2], accel[3], settled);
  EXPECT_LT(accel[0], 0.8 * settled) << "not at once";
  EXPECT_GT(accel[4], 0.9 * settled) << "within 100 ms";
}

// Selecting the game's profile afterwards flies as if nothing had been chosen.
TEST(RacerProfile, TheGamesProfileRestoresTheGamesFeel) {
  GameProcess chosen({"--headless", "--scene", "2"});
  chosen.send("click button_pilot");
  chosen.send("click profile_racer");
  chosen.send("frames 2");
  chosen.send("click profile_game");
  chosen.send("frames 2");
  chosen.send("click back");
  GameProcess untouched({"--headless", "--scene", "2"});
  untouched.send("click back");
  for (GameProcess* g : {&chosen, &untouched}) {
    g->send("pref set stabilizer 1");
    g->send("pref set keyboardinput 2");
    g->send("load 8");
    g->send("key w down");
    g->send("axis RightHorizontal 0.7");
    g->send("steps 60");
  }
  const Json a = chosen.send("get qav250");
  const Json b = untouched.send("get qav250");
  EXPECT_EQ(a["position"], b["position"]);
  EXPECT_EQ(a["components"]["Rigidbody"]["velocity"], b["components"]["Rigidbody"]["velocity"]);
  EXPECT_EQ(a["components"]["Rigidbody"]["angular_velocity"],
            b["components"]["Rigidbody"]["angular_velocity"]);
}

}  // namespace
}  // namespace uptilt::test
