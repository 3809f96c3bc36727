// The settings labels' number formats: fixed decimals and digit grouping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/number_format.h"

namespace uptilt::settings {
namespace {

struct Case {
  double value;
  int decimals;
  const char* text;
};

class GroupedNumber : public testing::TestWithParam<Case> {};

TEST_P(GroupedNumber, Formats) {
  const Case& c = GetParam();
  EXPECT_EQ(grouped_number(c.value, c.decimals), c.text) << c.value << " n" << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupedNumber,
    testing::Values(
        // The labels of an empty store, from the 32-bit quotients the screen computes.
        Case{50.0f, 0, "50"}, Case{2310 / 100.0f, 1, "23.1"}, Case{50 / 100.0f, 2, "0.50"},
        Case{80 / 100.0f, 1, "0.8"}, Case{33000 / -100.0f + 360.0f, 0, "30"},
        // Grouping in threes, also for negative rates.
        Case{1087.4, 0, "1,087"}, Case{-1087.4, 0, "-1,087"}, Case{999.5, 0, "1,000"},
        Case{1234567.891, 2, "1,234,567.89"}, Case{100000, 0, "100,000"}, Case{12, 0, "12"},
        // Halves away from zero; nothing rounding to zero carries a sign.
        Case{2.5, 0, "3"}, Case{-2.5, 0, "-3"}, Case{0.125, 2, "0.13"}, Case{-0.4, 0, "0"},
        Case{-0.004, 2, "0.00"}, Case{0, 1, "0.0"}, Case{0.05, 1, "0.1"}, Case{7, 3, "7.000"},
        Case{3e20, 0, "300,000,000,000,000,000,000"}));

TEST(GroupedNumber, NotANumberAndInfinity) {
  EXPECT_EQ(grouped_number(std::numeric_limits<double>::quiet_NaN(), 0), "NaN");
  EXPECT_EQ(grouped_number(std::numeric_limits<double>::infinity(), 1), "∞");
  EXPECT_EQ(grouped_number(-std::numeric_limits<double>::infinity(), 2), "-∞");
}

}  // namespace
}  // namespace uptilt::settings
