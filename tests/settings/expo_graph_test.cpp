// The expo graph drawn into its picture: sample rows, thickness, bounds and redraws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/render/image2d.h"
#include "settings/expo_graph.h"

namespace uptilt::settings {
namespace {

bool curve(const Image2D& image, int x, int y) {
  const Vec4 p = image.get_pixel(x, y);
  return glm::all(glm::lessThan(glm::abs(p - kExpoCurveColour), Vec4{0.01f}));
}

struct Sample {
  float e, s;
  int i;
  int row;
};

class ExpoGraphRow : public testing::TestWithParam<Sample> {};

TEST_P(ExpoGraphRow, MatchesTheCurveAtThatSample) {
  const Sample& c = GetParam();
  EXPECT_EQ(expo_graph_row(c.i, c.e, c.s), c.row);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExpoGraphRow,
                         testing::Values(Sample{0.5f, 0.5f, 256, 53}, Sample{0, 0, 256, 127},
                                         Sample{0.5f, 0.6f, 256, 45},
                                         // A super-expo near 1 flattens all but the very end.
                                         Sample{0.5f, 0.99f, 256, 1}, Sample{0.5f, 0.99f, 509, 159},
                                         Sample{0, 0, 0, 0}, Sample{0, 0, 509, 253},
                                         Sample{1, 0, 256, 31}));

TEST(ExpoGraphRow, NoSampleOfTheSlidersRangesLeavesTheImage) {
  int highest = 0;
  for (int e = 0; e <= 100; e += 5)
    for (int s = 0; s <= 95; s += 5)
      for (int i = 0; i < kExpoGraphSamples; ++i)
        highest = std::max(highest, expo_graph_row(i, e / 100.0f, s / 100.0f));
  EXPECT_EQ(highest, 253) << "the thick line stays within 256 rows";
  // A stored superexpo of 1 or more flies as 0.99 (1 would divide by zero), and the graph shows
  // the curve that flies.
  for (int i : {0, 300, 511})
    EXPECT_EQ(expo_graph_row(i, 0.5f, 1.0f), expo_graph_row(i, 0.5f, 0.99f)) << i;
}

struct Graph : testing::Test {
  Graph() {
    draw_expo_background(background);
    graph = background;
  }
  Image2D background;
  Image2D graph;
};

TEST_F(Graph, TheBackgroundHasAxesAndAGrid) {
  ASSERT_EQ(background.width(), kExpoGraphSize);
  ASSERT_EQ(background.height(), kExpoGraphSize);
  const Vec4 panel = background.get_pixel(20, 20);
  const Vec4 axis = background.get_pixel(0, 100);
  const Vec4 grid = background.get_pixel(32, 100);
  EXPECT_EQ(background.get_pixel(100, 1), axis) << "the bottom axis";
  EXPECT_LT(axis.x, panel.x - 0.3f) << "axes stand out";
  EXPECT_LT(grid.x, panel.x) << "grid lines are darker than the panel";
  EXPECT_GT(grid.x, axis.x);
  EXPECT_EQ(background.get_pixel(100, 64), grid);
  EXPECT_FALSE(curve(background, 128, 53));
}

TEST_F(Graph, TheCurveIsTwoPixelsThickOnEveryColumn) {
  draw_expo_graph(graph, background, 0.5f, 0.5f);
  for (int x = 0; x <= 255; ++x) {
    int count = 0;
    for (int y = 0; y < kExpoGraphSize; ++y) count += curve(graph, x, y);
    EXPECT_GE(count, 2) << "column " << x;
  }
  EXPECT_TRUE(curve(graph, 128, 53));
  EXPECT_TRUE(curve(graph, 129, 54));
}

TEST_F(Graph, RedrawingErasesTheEarlierCurveAndIsRepeatable) {
  draw_expo_graph(graph, background, 0.5f, 0.5f);
  Image2D first = graph;
  draw_expo_graph(graph, background, 0.5f, 0.6f);
  EXPECT_FALSE(curve(graph, 128, 53));
  EXPECT_TRUE(curve(graph, 128, 45));
  draw_expo_graph(graph, background, 0.5f, 0.5f);
  EXPECT_EQ(std::memcmp(graph.data(), first.data(), size_t{kExpoGraphSize} * kExpoGraphSize * 4),
            0);
}

TEST_F(Graph, EveryDrawingIsUploaded) {
  const uint32_t before = graph.revision();
  draw_expo_graph(graph, background, 0, 0);
  EXPECT_GT(graph.revision(), before);
}

}  // namespace
}  // namespace uptilt::settings
