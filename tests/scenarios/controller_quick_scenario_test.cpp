// The quick assignment screen (scene 4, opened by no other screen): full deflection picks the
// axis, the sign the invert flag, the size the scale; no trim; back to the menu at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_console.h"

namespace uptilt::test {
namespace {

constexpr double kTol = 1e-6;

struct Quick : SetupScreen {
  Quick() : SetupScreen(4) { frames(23); }  // first values at 22, motion from 23
  Json color(int n) { return send("get Text" + std::to_string(n))["components"]["Text"]["color"]; }
  Json q(const std::string& f) { return field(f, "kontrollscript"); }
};

void expect_grey(const Json& c, double g) {
  ASSERT_EQ(c.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i].get<double>(), g, kTol) << c;
}

TEST(QuickAssignment, EachPressTakesTheMovedAxisFurthestFromZero) {
  Quick s;
  s.move(6, 0, -0.9);
  s.move(2, 0, 0.5);
  s.press("Button");
  EXPECT_EQ(s.pref("lefthoriz"), 6);
  EXPECT_EQ(s.pref("lefthoriz_invertera"), 1);
  EXPECT_EQ(s.pref("lefthoriz_multiplicera"), 90);
  EXPECT_EQ(s.pref("lefthoriz_trim"), nullptr) << "no trim here";
  const Json green = s.color(6);
  EXPECT_NEAR(green[0].get<double>(), 0.17254902, kTol);
  EXPECT_NEAR(green[1].get<double>(), 0.3882353, kTol);
  EXPECT_EQ(s.picture(), "setup_throttle");
}

TEST(QuickAssignment, ScaleIsRaisedToFiftyAndTiesGoToTheLowerAxis) {
  Quick s;
  s.move(9, 0, 0.3);
  s.move(3, 0, -0.3);
  s.press("Button");
  EXPECT_EQ(s.pref("lefthoriz"), 3);
  EXPECT_EQ(s.pref("lefthoriz_multiplicera"), 50);
}

TEST(QuickAssignment, APressWithoutMotionRepeatsThePreviousChoiceButNotAtTheFirstStick) {
  Quick s;
  s.press("Button");
  EXPECT_EQ(s.q("spaknummer"), 0);
  EXPECT_EQ(s.pref("lefthoriz"), nullptr);
  s.move(11, 0, 0.8);
  s.press("Button");
  s.press("Button");  // nothing moved since
  EXPECT_EQ(s.pref("leftvert"), 11);
  EXPECT_EQ(s.pref("leftvert_multiplicera"), 80);
  EXPECT_EQ(s.q("spaknummer"), 2);
}

TEST(QuickAssignment, LabelsMoveAndLightAsTheAxesDo) {
  Quick s;
  s.hold(4, 0.95);
  s.frames(1);
  const Json p = s.send("get Text4")["local_position"];
  EXPECT_NEAR(p[0].get<double>(), 20 * 4 - 210, 1e-4);
  EXPECT_NEAR(p[1].get<double>(), 40 * 0.95 - 210, 1e-4);
  expect_grey(s.color(4), 0.43529412);
  expect_grey(s.color(5), 0.25882354);
}

TEST(QuickAssignment, AfterTheFourthStickItReturnsToTheMenu) {
  Quick s;
  for (int n : {1, 2, 4, 5}) {
    s.move(n, 0, 1);
    s.press("Button");
    if (n != 5) s.move(n, 1, 0);
  }
  EXPECT_EQ(s.q("paus"), 60);
  EXPECT_EQ(s.send("get Button")["active"], false);
  s.frames(58);
  EXPECT_EQ(s.scene_index(), 4);
  s.frames(1);
  EXPECT_EQ(s.scene_index(), 0);
}

TEST(QuickAssignment, WithTheControllerOutAPressStoresNothing) {
  Quick s;
  s.move(7, 0, 0.9);
  s.plug(false);
  s.frames(1);
  s.press("Button");
  EXPECT_EQ(s.send("pref dump")["prefs"].size(), 0u);
  EXPECT_EQ(s.q("spaknummer"), 0);
}

}  // namespace
}  // namespace uptilt::test
