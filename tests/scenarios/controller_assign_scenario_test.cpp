// The axis-assignment screen (scene 1) with a virtual controller held through the console: rest
// capture, motion gathering, detection, bar presses, the stored mapping, the bar labels, cancel
// and the countdown to the trim and scale screen, and plugging the controller in and out.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controller_console.h"

namespace uptilt::test {
namespace {

constexpr double kTol = 1e-6;
constexpr double kDim = 0.43529412, kLit = 0.87058824;
const std::vector<double> kGreen{0.21568628, 0.60784316, 0.21568628, 1};
const char* const kSticks[] = {"lefthoriz", "leftvert", "righthoriz", "rightvert"};

void expect_rgba(const Json& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), 4u) << got;
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i].get<double>(), want[i], kTol) << got;
}
void expect_grey(const Json& got, double g) {
  expect_rgba(got, {g, g, g, 1});
}

// ---- Rest capture --------------------------------------------------------------------------

class AssignRestCapture : public testing::TestWithParam<double> {};

TEST_P(AssignRestCapture, IsReadInFrame19AndAgain19FramesAfterTheIntroductionPress) {
  SetupScreen s;
  const double rest = GetParam();
  s.hold(6, rest);
  s.frames(18);
  EXPECT_EQ(s.field("grundxpos[6]"), 0.0) << "not before frame 19";
  s.frames(1);
  EXPECT_NEAR(s.field("grundxpos[6]").get<double>(), rest, kTol);
  EXPECT_NEAR(s.field("oldxpos[6]").get<double>(), rest, kTol);
  s.hold(6, rest + 0.5);
  s.frames(5);
  EXPECT_NEAR(s.field("grundxpos[6]").get<double>(), rest, kTol) << "read once only";

  s.press("Button_ok");  // the introduction press restarts the count
  EXPECT_EQ(s.field("spaknummer"), 0);
  EXPECT_EQ(s.field("wait_a_while"), 0);
  s.frames(18);
  EXPECT_NEAR(s.field("grundxpos[6]").get<double>(), rest, kTol);
  s.frames(1);
  EXPECT_NEAR(s.field("grundxpos[6]").get<double>(), rest + 0.5, kTol);
}

// An axis at the centre, a transmitter's throttle at the bottom, and an off-centre axis.
INSTANTIATE_TEST_SUITE_P(Rests, AssignRestCapture, testing::Values(0.0, -1.0, 0.25));

// ---- Motion ----------------------------------------------------------------------------------

struct MotionCase {
  double from, to;  // one frame's change
  double gathered;
};
void PrintTo(const MotionCase& c, std::ostream* os) {
  *os << c.from << " to " << c.to;
}

class AssignMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(AssignMotion, CountsOnlyChangesBetweenOneHundredthAndNinetyFiveHundredths) {
  const MotionCase& c = GetParam();
  SetupScreen s;
  s.hold(9, c.from);
  s.begin();
  EXPECT_EQ(s.field("dx[9]"), 0.0);
  s.hold(9, c.to);
  s.frames(1);
  EXPECT_NEAR(s.field("dx[9]").get<double>(), c.gathered, 1e-5);
  s.hold(9, c.from);  // and back: the same change again
  s.frames(1);
  EXPECT_NEAR(s.field("dx[9]").get<double>(), 2 * c.gathered, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Changes, AssignMotion,
                         testing::Values(MotionCase{0, 0.5, 0.5}, MotionCase{0, -0.3, 0.3},
                                         MotionCase{0, 0.0095, 0},   // below 0.01: noise
                                         MotionCase{0, 0.02, 0.02},  // just above
                                         MotionCase{0, 0.94, 0.94},  // the largest that counts
                                         MotionCase{0, 0.95, 0},     // a jump
                                         MotionCase{-1, 1, 0},       // a full jump in one frame
                                         MotionCase{-1, -0.2, 0.8}));

TEST(AssignMotion, NothingIsGatheredDuringTheIntroduction) {
  SetupScreen s;
  s.frames(20);
  s.move(4, 0, 0.9, 6);
  s.move(4, 0.9, -0.9, 6);
  EXPECT_EQ(s.field("dx[4]"), 0.0);
  EXPECT_NEAR(s.send("get Button 4")["local_position"][1].get<double>(), 40 * -0.9 - 200, 1e-4)
      << "the bar follows the axis all the same";
}

TEST(AssignMotion, BarsStandApartAndFollowTheirAxes) {
  SetupScreen s;
  s.hold(1, 0.5);
  s.hold(20, -1);
  s.frames(20);
  const Json first = s.send("get Button 1")["local_position"];
  const Json last = s.send("get Button 20")["local_position"];
  EXPECT_NEAR(first[0].get<double>(), -254, 1e-4);
  EXPECT_NEAR(first[1].get<double>(), -180, 1e-4);
  EXPECT_NEAR(last[0].get<double>(), 240, 1e-4);
  EXPECT_NEAR(last[1].get<double>(), -240, 1e-4);
}

// ---- Bar lighting ------------------------------------------------------------------------

TEST(AssignBarLight, HighSideLightsAtOnceLowSideOnlyAfterRealMotion) {
  SetupScreen s;
  s.hold(2, -1);  // a throttle resting at the bottom
  s.begin();
  s.hold(3, 0.95);
  s.frames(1);
  expect_grey(s.label_color(3), kLit);
  expect_grey(s.label_color(2), kDim);  // resting at −1 without motion
  s.move(2, -1, 0, 4);
  s.move(2, 0, -0.95, 4);
  expect_grey(s.label_color(2), kLit);
  s.hold(3, 0.9);  // not past 0.9
  s.frames(1);
  expect_grey(s.label_color(3), kDim);
}

// ---- Detection -----------------------------------------------------------------------------

TEST(AssignDetection, PicksTheAxisThatMovedFurthestToItsEnd) {
  SetupScreen s;
  s.begin();
  s.move(7, 0, 0.8);
  s.move(12, 0, -0.3);  // moved, but its corrected value 0.3 is lower
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), 7);
  EXPECT_EQ(s.field("spaknummer"), 1);
  for (int n : {7, 12}) EXPECT_EQ(s.field("dx[" + std::to_string(n) + "]"), 0.0) << n;
}

TEST(AssignDetection, ComparesPresentValuesNotDeflections) {
  SetupScreen s;
  s.hold(2, -1);
  s.begin();
  s.move(2, -1, 0.3);  // deflection 1.3, value 0.3
  s.move(6, 0, 0.6);   // deflection 0.6, value 0.6
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), 6);
}

TEST(AssignDetection, OnEqualValuesTheLowerAxisNumberWins) {
  SetupScreen s;
  s.begin();
  s.move(9, 0, 0.8);
  s.move(4, 0, 0.8);
  s.move(15, 0, 0.8);
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), 4);
}

TEST(AssignDetection, AnAxisAlreadyAssignedIsSkipped) {
  SetupScreen s;
  s.begin();
  s.move(3, 0, 1);
  s.press("Button_ok");
  ASSERT_EQ(s.pref("lefthoriz"), 3);
  s.move(3, 1, 0);
  s.move(3, 0, 1);  // the yaw axis moves furthest again
  s.move(8, 0, 0.5);
  s.press("Button_ok");
  EXPECT_EQ(s.pref("leftvert"), 8);
}

TEST(AssignDetection, OkWithoutMotionStoresNothingAndStaysOnTheStep) {
  SetupScreen s;
  s.begin();
  s.hold(5, 1);  // deflected, but never moved: a jump
  s.frames(1);
  s.move(11, 0, 0.15);  // moved, but not more than 0.2
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), nullptr);
  EXPECT_EQ(s.pref("lefthoriz_multiplicera"), nullptr);
  EXPECT_EQ(s.field("spaknummer"), 0);
  EXPECT_EQ(s.field("dx[11]"), 0.0) << "the examined axes start again";
  EXPECT_EQ(s.picture(), "setup_throttle") << "the picture has moved on already";
  s.move(11, 0.15, 0.9);
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), 11);
}

TEST(AssignDetection, APressedBarNeedsNoMotionAndMayRepeatAnAxis) {
  SetupScreen s;
  s.begin();
  s.press("Button 14");
  EXPECT_EQ(s.pref("lefthoriz"), 14);
  s.press("Button 14");
  EXPECT_EQ(s.pref("leftvert"), 14) << "two sticks may share one axis";
  EXPECT_EQ(s.field("spaknummer"), 2);
}

TEST(AssignDetection, ABarIdentifierThatNamesNoAxisStoresNothing) {
  SetupScreen s;
  s.begin();
  for (const char* id : {"0", "21", "x", "-3", "4x", "+5"}) {
    ASSERT_EQ(s.send(std::string("call kontrollscript_buttons ClickButton ") + id)["ok"], true);
    EXPECT_EQ(s.field("spaknummer"), 0) << "\"" << id << "\"";
  }
  EXPECT_EQ(s.pref("lefthoriz"), nullptr);
}

TEST(AssignDetection, AStepSetFromOutsideTheFourStoresNothing) {
  for (int step : {-5, 9}) {
    SetupScreen s;
    s.begin();
    ASSERT_EQ(
        s.send("setfield Canvas kontrollscript_buttons spaknummer " + std::to_string(step))["ok"],
        true);
    ASSERT_EQ(s.send("call kontrollscript_buttons ClickButton 3")["ok"], true);
    EXPECT_EQ(s.send("pref dump")["prefs"].size(), 0u) << step;
    EXPECT_EQ(s.field("spaknummer"), step);
  }
}

// ---- Stored mapping ----------------------------------------------------------------------

struct StoreCase {
  int stick;  // 0 yaw, 1 throttle, 2 roll, 3 pitch
  double rest, pushed;
  bool by_bar;  // pressed the bar instead of "ok"
  int invert, scale, trim;
};
void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << kSticks[c.stick] << " rest " << c.rest << " pushed " << c.pushed
      << (c.by_bar ? " by bar" : " by ok");
}

class AssignStored : public testing::TestWithParam<StoreCase> {};

TEST_P(AssignStored, InvertScaleAndTrimFollowFromRestAndPress) {
  const StoreCase& c = GetParam();
  const std::string s_name = kSticks[c.stick];
  SetupScreen s;
  s.hold(10, c.rest);
  s.begin();
  s.assign_before(c.stick);
  s.move(10, c.rest, c.pushed);
  s.press(c.by_bar ? "Button 10" : "Button_ok");
  EXPECT_EQ(s.pref(s_name), 10);
  EXPECT_EQ(s.pref(s_name + "_invertera"), c.invert);
  EXPECT_EQ(s.pref(s_name + "_multiplicera"), c.scale);
  EXPECT_EQ(s.pref(s_name + "_trim"), c.trim);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, AssignStored,
    testing::Values(StoreCase{0, 0, 1, false, 0, 100, 0},  // centred, pushed up
                    StoreCase{0, 0, -1, false, 1, 100, 0},
                    StoreCase{1, -1, 1, false, 0, 200, 50},      // a throttle from the bottom
                    StoreCase{0, 0.25, 0.75, false, 0, 50, 50},  // yaw trim is not negated
                    StoreCase{2, 0.25, 0.75, false, 0, 50, -50},
                    StoreCase{3, 0.25, -0.5, false, 1, 75, 33},  // inverted: negated twice
                    StoreCase{1, 0.5, -0.5, false, 1, 100, 50},
                    StoreCase{2, 0, 0.15, true, 0, 20, 0},  // scale raised to 20
                    StoreCase{3, 0, 0, true, 0, 20, 0},     // a bar at rest
                    StoreCase{1, 0.25, 0.3, true, 0, 20, -125}));

// ---- Labels ------------------------------------------------------------------------------

TEST(AssignLabels, OnlyTheLatestAssignedBarStaysGreenAndEveryBarKeepsItsName) {
  SetupScreen s;
  s.begin();
  s.move(3, 0, 1);
  s.press("Button_ok");
  expect_rgba(s.label_color(3), kGreen);
  EXPECT_EQ(s.label(3), "yaw");
  s.frames(2);
  expect_rgba(s.label_color(3), kGreen);  // the frame step leaves the chosen bar alone
  s.press("Button 8");
  s.frames(1);
  expect_rgba(s.label_color(8), kGreen);
  EXPECT_EQ(s.label(8), "thr");
  expect_grey(s.label_color(3), kLit);  // axis 3 still stands at 1
  EXPECT_EQ(s.label(3), "yaw");
  s.press("Button 9");
  s.press("Button 2");
  EXPECT_EQ(s.label(9), "roll");
  EXPECT_EQ(s.label(2), "pitch");
  EXPECT_EQ(s.label(5), "5") << "an unassigned bar keeps its number";
}

// ---- Cancel and the end ------------------------------------------------------------------

TEST(AssignCancel, BeforeTheFirstAssignmentOpensTrimAndScale) {
  for (bool introduced : {false, true}) {
    SCOPED_TRACE(introduced ? "during step 0" : "in the introduction");
    SetupScreen s;
    if (introduced) s.begin();
    s.press("Button_cancel");
    s.frames(1);
    EXPECT_EQ(s.scene_index(), 3);
    EXPECT_EQ(s.pref("lefthoriz"), nullptr) << "nothing stored";
  }
}

TEST(AssignCancel, IsGoneOnceAStickIsAssigned) {
  SetupScreen s;
  s.begin();
  s.press("Button 6");
  EXPECT_EQ(s.click("Button_cancel")["ok"], false);
  EXPECT_EQ(s.send("get Button_cancel")["active"], false);
}

TEST(AssignEnd, TheFourthStickCountsSixtyFramesAndLoadsTrimAndScaleInThe59th) {
  SetupScreen s;
  s.begin();
  for (int n : {1, 2, 4, 5}) s.press("Button " + std::to_string(n));
  EXPECT_EQ(s.field("spaknummer"), 4);
  EXPECT_EQ(s.field("paus"), 60);
  EXPECT_EQ(s.send("get Button_ok")["active"], false);
  EXPECT_EQ(s.picture(), "setup_done");
  // Presses do nothing now.
  ASSERT_EQ(s.send("call kontrollscript_buttons ClickButton 7")["ok"], true);
  ASSERT_EQ(s.send("call kontrollscript_buttons ClickButton cancel")["ok"], true);
  EXPECT_EQ(s.pref("rightvert"), 5);
  s.frames(58);
  EXPECT_EQ(s.scene_index(), 1);
  s.frames(1);
  EXPECT_EQ(s.scene_index(), 3);
  EXPECT_EQ(s.send("find Button_ok")["names"].size(), 0u);
}

TEST(AssignEnd, PicturesWalkThroughTheFourSticks) {
  SetupScreen s;
  EXPECT_EQ(s.picture(), "setup_centre");
  s.begin();
  EXPECT_EQ(s.picture(), "setup_yaw");
  const char* const next[] = {"setup_throttle", "setup_roll", "setup_pitch", "setup_done"};
  for (int k = 0; k < 4; ++k) {
    s.press("Button " + std::to_string(k + 1));
    EXPECT_EQ(s.picture(), next[k]);
  }
  // Program-drawn: the lit left stick of the yaw picture is orange, its caption white.
  SetupScreen fresh;
  fresh.begin();
  const Json arrow = fresh.send("pixel Image 50 106")["rgba"];
  ASSERT_TRUE(arrow.is_array()) << arrow;
  const double orange[] = {1, 0.58, 0.12, 1};  // held in 8 bits a channel
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(arrow[i].get<double>(), orange[i], 1.0 / 255) << arrow;
  const Json knob = fresh.send("pixel Image 262 106")["rgba"];  // the right stick, at rest
  const double grey[] = {0.70, 0.72, 0.76, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(knob[i].get<double>(), grey[i], 1.0 / 255) << knob;
}

// ---- Plugging in and out -----------------------------------------------------------------

TEST(AssignPlug, WithTheControllerOutNothingIsGatheredOrStored) {
  SetupScreen s;
  s.begin();
  s.move(7, 0, 0.6);
  const double gathered = s.field("dx[7]");
  s.plug(false);
  s.frames(3);
  EXPECT_NEAR(s.send("get Button 7")["local_position"][1].get<double>(), -200, 1e-4)
      << "an axis reads 0 while out";
  EXPECT_NEAR(s.field("dx[7]").get<double>(), gathered, 1e-6) << "the drop is not motion";
  s.press("Button_ok");
  s.press("Button 7");
  EXPECT_EQ(s.field("spaknummer"), 0);
  EXPECT_EQ(s.pref("lefthoriz"), nullptr);
  EXPECT_EQ(s.send("pref dump")["prefs"].size(), 0u);
}

TEST(AssignPlug, AControllerPluggedInLateIsReadAtRestBeforeItCounts) {
  SetupScreen s;
  s.plug(false);
  s.begin();      // rest read with nothing plugged in: every axis 0
  s.hold(2, -1);  // a throttle at the bottom, read as soon as it is plugged in
  s.plug(true);
  s.frames(1);
  EXPECT_EQ(s.field("wait_a_while"), 1) << "counting from the plug";
  EXPECT_EQ(s.field("dx[2]"), 0.0) << "the plug's jump is not motion";
  s.frames(18);
  EXPECT_NEAR(s.field("grundxpos[2]").get<double>(), -1, kTol);
  s.move(2, -1, 1, 6);
  s.assign_before(0);
  s.press("Button_ok");
  EXPECT_EQ(s.pref("lefthoriz"), 2);
  EXPECT_EQ(s.pref("lefthoriz_multiplicera"), 200) << "from the real rest, not from 0";
}

TEST(AssignPlug, PullingAndReplugingMidStepKeepsTheScreenWorking) {
  SetupScreen s;
  s.hold(4, 0.25);
  s.begin();
  s.press("Button 4");
  for (int i = 0; i < 3; ++i) {
    s.plug(false);
    s.frames(2);
    s.plug(true);
    s.frames(2);
  }
  s.frames(20);
  s.move(6, 0, 0.9);
  s.press("Button_ok");
  EXPECT_EQ(s.pref("leftvert"), 6);
  EXPECT_EQ(s.pref("lefthoriz"), 4);
  EXPECT_EQ(s.pref("lefthoriz_trim"), 125) << "the first stick's keys untouched";
}

}  // namespace
}  // namespace uptilt::test
