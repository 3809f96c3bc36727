// Painting on an Image2D: blending, clipping, soft edges of the round shapes, arrows and the
// pixel font.

#include "platform/render/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/render/image2d.h"

namespace uptilt {
namespace {

constexpr Vec4 kWhite{1, 1, 1, 1};

int count_opaque(const Image2D& im) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += im.get_pixel(x, y).w > 0.5f;
  return n;
}

TEST(Paint, BlendingMixesByAlphaAndRaisesCoverage) {
  Image2D im(2, 1, Vec4{0, 0, 0, 0});
  paint::blend(im, 0, 0, {1, 1, 1, 0.5f});
  const Vec4 p = im.get_pixel(0, 0);
  EXPECT_NEAR(p.x, 0.5f, 1.0f / 255);
  EXPECT_NEAR(p.w, 0.5f, 1.0f / 255);
  paint::blend(im, 0, 0, {1, 1, 1, 0.5f});
  EXPECT_NEAR(im.get_pixel(0, 0).w, 0.75f, 1.0f / 255);
  EXPECT_EQ(im.get_pixel(1, 0), Vec4(0)) << "its neighbour untouched";
}

TEST(Paint, ShapesPartlyOrWhollyOutsideAreClipped) {
  Image2D im(20, 10, Vec4{0});
  paint::fill_rect(im, -100, -100, 5, 5, {1, 0, 0, 1});
  EXPECT_EQ(count_opaque(im), 25);
  paint::fill_circle(im, {-50, -50}, 10, kWhite);
  paint::ring(im, {100, 5}, 10, 3, kWhite);
  paint::rounded_rect(im, {-40, -40}, {-10, -10}, 4, kWhite);
  paint::line(im, {-30, 5}, {-10, 5}, 3, kWhite);
  paint::arrow(im, {30, 5}, {60, 5}, 3, kWhite);
  paint::text(im, 1000, 1000, "FAR AWAY", 3, kWhite);
  paint::triangle(im, {0, 0}, {0, 0}, {0, 0}, kWhite);  // degenerate: nothing
  EXPECT_EQ(count_opaque(im), 25);
}

// A round shape on a 40 × 40 image, a point well inside it, one well outside and one on its
// edge (a pixel centre half a pixel inside, so half covered).
struct RoundShape {
  const char* name;
  std::function<void(Image2D&)> paint;
  Vec2 inside, outside, edge;
};
void PrintTo(const RoundShape& s, std::ostream* os) {
  *os << s.name;
}

class SoftEdges : public testing::TestWithParam<RoundShape> {};

TEST_P(SoftEdges, CoverInsideLeaveOutsideAndBlendTheEdge) {
  const RoundShape& s = GetParam();
  Image2D im(40, 40, Vec4{0});
  s.paint(im);
  auto at = [&](Vec2 p) { return im.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
  EXPECT_EQ(at(s.inside), kWhite);
  EXPECT_EQ(at(s.outside), Vec4{0});
  EXPECT_GT(at(s.edge).w, 0.2f);
  EXPECT_LT(at(s.edge).w, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SoftEdges,
    testing::Values(
        // Radius 10 about the centre of pixel (20, 20): pixel (30, 20) lies on the edge.
        RoundShape{"disc",
                   [](Image2D& im) {
                     paint::fill_circle(im, {20.5f, 20.5f}, 10, kWhite);
                   },
                   {20, 28},
                   {20, 31},
                   {30, 20}},
        // A band from radius 8 to 12: the centre stays empty.
        RoundShape{"ring",
                   [](Image2D& im) {
                     paint::ring(im, {20.5f, 20.5f}, 10, 4, kWhite);
                   },
                   {20, 29},
                   {20, 20},
                   {32, 20}},
        // Corners of radius 8: the corner pixel is bare, a pixel beside a straight side full.
        RoundShape{"rounded",
                   [](Image2D& im) {
                     paint::rounded_rect(im, {4.5f, 4}, {35.5f, 36}, 8, kWhite);
                   },
                   {5, 20},
                   {4, 4},
                   {35, 20}},
        RoundShape{"line",
                   [](Image2D& im) {
                     paint::line(im, {5, 20.5f}, {35, 20.5f}, 4, kWhite);
                   },
                   {20, 20},
                   {20, 24},
                   {20, 22}}),
    [](const testing::TestParamInfo<RoundShape>& shape) { return std::string(shape.param.name); });

TEST(Paint, AnArrowPointsItsHeadAtTheEnd) {
  for (float width : {2.0f, 6.0f}) {
    Image2D im(60, 40, Vec4{0});
    paint::arrow(im, {5, 20}, {55, 20}, width, kWhite);
    // The head, in the arrow's last half, is at least twice as wide as the shaft at the tail.
    auto column = [&](int x) {
      int n = 0;
      for (int y = 0; y < im.height(); ++y) n += im.get_pixel(x, y).w > 0.5f;
      return n;
    };
    int head = 0;
    for (int x = 30; x < 56; ++x) head = std::max(head, column(x));
    EXPECT_GT(column(15), 0) << width;
    EXPECT_GE(head, 2 * column(15)) << width;
    EXPECT_EQ(column(57), 0) << width;
  }
}

TEST(PaintText, AdvancesSixColumnsACharacterAndDrawsOnlyInsideItsCells) {
  EXPECT_EQ(paint::text_width("", 2), 0);
  EXPECT_EQ(paint::text_width("W", 2), 10);
  EXPECT_EQ(paint::text_width("OK", 1), 11);
  EXPECT_EQ(paint::text_width("WS", 3), 33);
  Image2D im(40, 20, Vec4{0});
  EXPECT_EQ(paint::text(im, 2, 3, "I", 2, kWhite), 14);
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (im.get_pixel(x, y).w > 0) {
        EXPECT_GE(x, 2);
        EXPECT_LT(x, 12);
        EXPECT_GE(y, 3);
        EXPECT_LT(y, 17);
      }
  // "I": a bar of three font pixels top and bottom, one down the middle.
  EXPECT_EQ(count_opaque(im), (3 + 3 + 5) * 4);
}

TEST(PaintText, TheBaselineIsTheBottomRowAndLowerCaseDrawsAsUpper) {
  Image2D im(20, 10, Vec4{0});
  paint::text(im, 1, 1, "l", 1, kWhite);
  EXPECT_EQ(im.get_pixel(1, 1), kWhite) << "the foot's left end";
  EXPECT_EQ(im.get_pixel(5, 1), kWhite) << "and its right end";
  EXPECT_EQ(im.get_pixel(1, 7), kWhite) << "the top of the stem";
  EXPECT_EQ(im.get_pixel(5, 7), Vec4{0}) << "an L has no top bar";
  Image2D upper(40, 10, Vec4{0}), lower(40, 10, Vec4{0});
  paint::text(upper, 0, 0, "AZ", 1, kWhite);
  paint::text(lower, 0, 0, "az", 1, kWhite);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(upper.get_pixel(x, y), lower.get_pixel(x, y));
}

// Every character the pictures use draws something inside its 5 × 7 cell; the rest draw blanks
// that still advance.
TEST(PaintText, TheFontHasLettersDigitsPunctuationAndArrows) {
  const std::string drawn = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:-/()+='!?^_<>";
  for (char c : drawn) {
    Image2D im(8, 9, Vec4{0});
    EXPECT_EQ(paint::text(im, 1, 1, std::string(1, c), 1, kWhite), 7);
    int lit = 0;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) {
        const bool on = im.get_pixel(x, y).w > 0;
        lit += on;
        if (on) {
          EXPECT_TRUE(x >= 1 && x < 6 && y >= 1 && y < 8) << c;
        }
      }
    EXPECT_GT(lit, 0) << c;
  }
  Image2D blank(40, 10, Vec4{0});
  EXPECT_EQ(paint::text(blank, 0, 0, " #@", 1, kWhite), 18) << "blanks still advance";
  EXPECT_EQ(count_opaque(blank), 0);
}

}  // namespace
}  // namespace uptilt
