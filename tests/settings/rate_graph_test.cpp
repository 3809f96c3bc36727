// The rate-curve graph: its scale, the rows of its samples and what it draws.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/image2d.h"
#include "settings/expo_graph.h"
#include "settings/rate_graph.h"

namespace uptilt::settings {
namespace {

using flight::RateCurve;
using flight::RateSettings;

TEST(RateGraphScale, RoundsTheMaximumUpToWholeHundreds) {
  EXPECT_EQ(rate_graph_scale(666.67f), 700);
  EXPECT_EQ(rate_graph_scale(700), 700);
  EXPECT_EQ(rate_graph_scale(1998), 2000);
  EXPECT_EQ(rate_graph_scale(30), 100);
  EXPECT_EQ(rate_graph_scale(0), 100);
}

TEST(RateGraphRow, RunsFromTheOriginToTheCurvesMaximum) {
  const RateSettings bf{RateCurve::betaflight, 1.0f, 0.7f, 0};
  EXPECT_EQ(rate_graph_row(0, bf, 700), 0);
  EXPECT_EQ(rate_graph_row(kExpoGraphSamples - 1, bf, 700), 242);  // 255 × 666.67 / 700
  const RateSettings actual{RateCurve::actual, 70, 670, 0};
  EXPECT_EQ(rate_graph_row(kExpoGraphSamples - 1, actual, 700), 244);
  EXPECT_EQ(rate_graph_row(kExpoGraphSamples - 1, actual, 100), -1) << "above the scale";
}

bool curve_at(const Image2D& image, int x, int y) {
  const Vec4 p = image.get_pixel(x, y);  // stored as bytes
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - kExpoCurveColour[i]) > 0.01f) return false;
  return true;
}

TEST(RateGraph, DrawsThePilotsCurveAndNothingForTheGamesModel) {
  Image2D background;
  draw_expo_background(background);
  Image2D graph(background);
  const RateSettings bf{RateCurve::betaflight, 1.0f, 0.7f, 0};
  EXPECT_NEAR(draw_rate_graph(graph, background, bf), 666.67f, 0.01f);
  EXPECT_TRUE(curve_at(graph, 254, 242));
  EXPECT_TRUE(curve_at(graph, 0, 0));
  // Half stick, 153.8 deg/s: row 56 at column 127.
  EXPECT_TRUE(curve_at(graph, 127, 56) || curve_at(graph, 127, 55));
  EXPECT_FALSE(curve_at(graph, 127, 120));

  EXPECT_EQ(draw_rate_graph(graph, background, RateSettings{}), 0);
  for (int x = 0; x < kExpoGraphSize; x += 17)
    for (int y = 0; y < kExpoGraphSize; y += 13)
      EXPECT_EQ(graph.get_pixel(x, y), background.get_pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace uptilt::settings
