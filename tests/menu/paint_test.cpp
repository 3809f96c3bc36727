// The painting operations behind the menu's pictures: blending, clipping and the pixel font.

#include "menu/paint.h"

#include <gtest/gtest.h>

#include "platform/render/image2d.h"

namespace uptilt {
namespace {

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
  paint::fill_circle(im, -50, -50, 10, {1, 1, 1, 1});
  paint::line(im, {-30, 5}, {-10, 5}, 3, {1, 1, 1, 1});
  paint::text(im, 1000, 1000, "FAR AWAY", 3, {1, 1, 1, 1});
  paint::triangle(im, {0, 0}, {0, 0}, {0, 0}, {1, 1, 1, 1});  // degenerate: nothing
  EXPECT_EQ(count_opaque(im), 25);
}

TEST(Paint, TextAdvancesSixColumnsACharacterAndDrawsOnlyInsideItsCells) {
  EXPECT_EQ(paint::text_width("", 2), 0);
  EXPECT_EQ(paint::text_width("W", 2), 10);
  EXPECT_EQ(paint::text_width("WS", 3), 33);
  Image2D im(40, 20, Vec4{0});
  EXPECT_EQ(paint::text(im, 2, 3, "I", 2, {1, 1, 1, 1}), 14);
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

TEST(Paint, LowerCaseDrawsAsUpperAndUnknownCharactersAsBlanks) {
  Image2D upper(40, 10, Vec4{0}), lower(40, 10, Vec4{0}), unknown(40, 10, Vec4{0});
  paint::text(upper, 0, 0, "AZ", 1, {1, 1, 1, 1});
  paint::text(lower, 0, 0, "az", 1, {1, 1, 1, 1});
  EXPECT_EQ(paint::text(unknown, 0, 0, "#@", 1, {1, 1, 1, 1}), 12) << "blanks still advance";
  EXPECT_EQ(count_opaque(upper), count_opaque(lower));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(upper.get_pixel(x, y), lower.get_pixel(x, y));
  EXPECT_EQ(count_opaque(unknown), 0);
}

TEST(Paint, AnArrowPointsItsHeadAtTheEnd) {
  Image2D im(60, 30, Vec4{0});
  paint::arrow(im, {5, 15}, {55, 15}, 2, {1, 1, 1, 1});
  // The head is wide near the tip, the shaft narrow near the tail.
  auto column = [&](int x) {
    int n = 0;
    for (int y = 0; y < 30; ++y) n += im.get_pixel(x, y).w > 0.5f;
    return n;
  };
  EXPECT_GT(column(50), column(15));
  EXPECT_GT(column(15), 0);
}

}  // namespace
}  // namespace uptilt
