// The expo curve and its table lookup, against the sample values and the closed forms.

#include <gtest/gtest.h>
#include <ostream>

#include <array>
#include <cmath>
#include <limits>

#include "flight/expo.h"

namespace uptilt::flight {
namespace {

using Table = std::array<float, kExpoTableLength>;

Table table_for(float e, float s) {
  Table t{};
  fill_expo_table(t, e, s);
  return t;
}

float lookup(const Table& t, float command) {
  return t[static_cast<size_t>(expo_index(command))];
}

struct Sample {
  float command;
  int32_t index;
  float value;
};
void PrintTo(const Sample& c, std::ostream* os) {
  *os << "command " << c.command;
}

class DefaultCurve : public ::testing::TestWithParam<Sample> {};

TEST_P(DefaultCurve, MatchesTheSampleTable) {
  const Sample& c = GetParam();
  const Table t = table_for(0.5f, 0.5f);
  EXPECT_EQ(expo_index(c.command), c.index);
  EXPECT_NEAR(lookup(t, c.command), c.value, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(Samples, DefaultCurve,
                         ::testing::Values(Sample{-1.0f, 0, -1}, Sample{-0.5f, 500, -0.208333f},
                                           Sample{0.0f, 1000, 0}, Sample{0.1f, 1100, 0.026579f},
                                           Sample{0.25f, 1250, 0.075893f},
                                           Sample{0.5f, 1500, 0.208333f},
                                           Sample{0.75f, 1750, 0.46875f},
                                           Sample{0.9f, 1900, 0.740454f}, Sample{1.0f, 2000, 1}));

struct Amounts {
  float e, s;
  std::array<float, 4> at;  // values at 0.1, 0.5, 0.9, 1.0
};
void PrintTo(const Amounts& c, std::ostream* os) {
  *os << "e " << c.e << " s " << c.s;
}

class OtherAmounts : public ::testing::TestWithParam<Amounts> {};

TEST_P(OtherAmounts, GiveTheirCurves) {
  const Amounts& c = GetParam();
  const Table t = table_for(c.e, c.s);
  const float commands[] = {0.1f, 0.5f, 0.9f, 1.0f};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(lookup(t, commands[k]), c.at[k], 5e-7) << commands[k];
    EXPECT_NEAR(lookup(t, -commands[k]), -c.at[k], 5e-7) << -commands[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Amounts, OtherAmounts,
                         ::testing::Values(Amounts{0, 0, {0.1f, 0.5f, 0.9f, 1}},
                                           Amounts{1, 0, {0.001f, 0.125f, 0.729f, 1}},
                                           Amounts{0, 0.5f, {0.052632f, 0.333333f, 0.818182f, 1}}));

TEST(ExpoTable, HoldsExactlyTheCurveInEntriesZeroToTwoThousand) {
  const Table linear = table_for(0, 0);
  const Table cubic = table_for(1, 0);
  const Table shaped = table_for(0.3f, 0.7f);
  for (int32_t k = 0; k < kExpoEntries; ++k) {
    const float a = static_cast<float>(k - 1000) / 1000.0f;
    const auto i = static_cast<size_t>(k);
    ASSERT_EQ(linear[i], a) << k;
    ASSERT_EQ(cubic[i], a * (a * a)) << k;
    // Odd, whatever the amounts.
    ASSERT_EQ(shaped[i], -shaped[static_cast<size_t>(2000 - k)]) << k;
  }
  EXPECT_EQ(shaped[0], -1.0f);
  EXPECT_EQ(shaped[2000], 1.0f);
  for (size_t k = kExpoEntries; k < shaped.size(); ++k) EXPECT_EQ(shaped[k], 0.0f) << k;
}

TEST(ExpoTable, SlopeAtTheCentreIsOneMinusSTimesOneMinusE) {
  const float e = 0.4f, s = 0.3f;
  const Table t = table_for(e, s);
  EXPECT_NEAR(t[1001] / 0.001f, (1 - s) * (1 - e), 1e-3);
}

TEST(ExpoLookup, TruncatesTowardZeroAndClampsTheEnds) {
  struct Case {
    float command;
    int32_t index;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {-0.0005f, 1000}, {0.0009f, 1000}, {-0.0011f, 999}, {0.9999f, 1999},
      {-0.9999f, 1},    {1.0f, 2000},    {1.7f, 2000},    {-3.0f, 0},
      {1e9f, 2000},     {-inf, 0},       {inf, 2000},     {std::nanf(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(expo_index(c.command), c.index) << c.command;
  const Table t = table_for(0.5f, 0.5f);
  EXPECT_EQ(lookup(t, -0.0005f), 0.0f);
  EXPECT_EQ(lookup(t, 2.5f), 1.0f);
  EXPECT_EQ(lookup(t, -2.5f), -1.0f);
}

}  // namespace
}  // namespace uptilt::flight
