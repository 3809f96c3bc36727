// The assignment rules alone: motion filter, lighting, scale and trim, bar identifiers, and the
// calibration's reading through the flight pipeline.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "controller_setup/axis_rules.h"
#include "flight/stick_input.h"

namespace uptilt::controller_setup {
namespace {

TEST(AxisNames, NumberWithoutLeadingZeros) {
  EXPECT_EQ(axis_name(1), "joyaxis01");
  EXPECT_EQ(axis_name(9), "joyaxis09");
  EXPECT_EQ(axis_name(10), "joyaxis010");
  EXPECT_EQ(axis_name(20), "joyaxis020");
}

TEST(Lighting, HighSideAtOnceLowSideAfterMotion) {
  EXPECT_TRUE(axis_lit(0.91f, 0));
  EXPECT_FALSE(axis_lit(0.9f, 5));
  EXPECT_FALSE(axis_lit(-1, 0.2f));
  EXPECT_TRUE(axis_lit(-0.91f, 0.21f));
  EXPECT_FALSE(axis_lit(-0.9f, 1));
}

struct TrimCase {
  float rest;
  int32_t scale;
  bool yaw, inverted;
  int32_t trim;
};
void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << "rest " << c.rest << " scale " << c.scale << (c.yaw ? " yaw" : "")
      << (c.inverted ? " inverted" : "");
}

class Trim : public testing::TestWithParam<TrimCase> {};

TEST_P(Trim, MakesTheRestReadZero) {
  const TrimCase& c = GetParam();
  EXPECT_EQ(assigned_trim(c.rest, c.scale, c.yaw, c.inverted), c.trim);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Trim,
    testing::Values(TrimCase{-1, 200, false, false, 50}, TrimCase{0.25f, 50, true, false, 50},
                    TrimCase{0.25f, 50, false, false, -50}, TrimCase{0.25f, 75, false, true, 33},
                    TrimCase{0.25f, 75, true, true, -33},  // truncated toward zero
                    TrimCase{0, 100, false, true, 0}, TrimCase{1, 20, false, false, -500}));

TEST(Trim, TheRestThenReadsZeroAndThePressOneInTheFlightPipeline) {
  // Rest 0.25, pressed at −0.5 on the pitch stick: inverted, deflection 0.75.
  const int32_t m = assigned_scale(0.75f, 20);
  const int32_t t = assigned_trim(0.25f, m, false, true);
  EXPECT_NEAR(flight::stick_pipeline(0.25f, 1, m, t), 0, 0.01);
  EXPECT_NEAR(flight::stick_pipeline(-0.5f, 1, m, t), 1, 0.01);
}

TEST(Scale, TruncatesAndRaisesSmallDeflectionsToTheFloor) {
  EXPECT_EQ(assigned_scale(2, 20), 200);
  EXPECT_EQ(assigned_scale(0.759f, 20), 75);
  EXPECT_EQ(assigned_scale(0.2f, 20), 20);
  EXPECT_EQ(assigned_scale(0.21f, 20), 21);
  EXPECT_EQ(assigned_scale(0, 20), 20);
  EXPECT_EQ(assigned_scale(0.5f, 50), 50);
  EXPECT_EQ(assigned_scale(0.51f, 50), 51);
  EXPECT_EQ(assigned_scale(std::numeric_limits<float>::infinity(), 20),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(assigned_scale(std::nanf(""), 20), 20);
}

TEST(BarIds, OnlyTheNumbersOneToTwenty) {
  EXPECT_EQ(parse_axis_id("1"), 1);
  EXPECT_EQ(parse_axis_id("20"), 20);
  EXPECT_EQ(parse_axis_id("07"), 7);
  for (const char* bad : {"0", "21", "", "ok", "3a", " 3", "-1", "99999999999"})
    EXPECT_EQ(parse_axis_id(bad), 0) << '"' << bad << '"';
}

TEST(Pipeline, TheCalibrationReadingIsTheFlightReadingUnclamped) {
  for (float raw : {-1.0f, -0.3f, 0.0f, 0.6f, 1.0f})
    for (int32_t inv : {0, 1})
      for (int32_t scale : {40, 100, 200})
        for (int32_t trim : {-50, 0, 30}) {
          const float v = flight::stick_pipeline(raw, inv, scale, trim);
          EXPECT_EQ(flight::condition_axis(raw, inv, scale, trim), flight::clamp_unit(v));
        }
  EXPECT_FLOAT_EQ(flight::stick_pipeline(0.6f, 1, 50, -10), -1.3f);
}

}  // namespace
}  // namespace uptilt::controller_setup
