// The program-drawn step pictures: the stick to move is lit on the correct side of its gimbal,
// the other stays grey, and every picture carries its caption.

#include <gtest/gtest.h>

#include <ostream>

#include "controller_setup/step_pictures.h"
#include "platform/render/image2d.h"

namespace uptilt::controller_setup {
namespace {

bool orange(Vec4 c) {
  return c.x > 0.95f && c.y > 0.5f && c.y < 0.65f && c.z < 0.2f;
}

// Pixels inside the box that are orange.
int orange_in(const Image2D& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += orange(image.get_pixel(x, y));
  return n;
}

struct Lit {
  StepPicture picture;
  bool left_stick;
  int dx, dy;  // the way to push
};
void PrintTo(const Lit& l, std::ostream* os) {
  *os << step_picture_name(l.picture);
}

class StepPictures : public testing::TestWithParam<Lit> {};

TEST_P(StepPictures, LightTheStickToMoveOnTheSideToPushIt) {
  const Lit& l = GetParam();
  const Image2D image = draw_step_picture(l.picture);
  ASSERT_EQ(image.width(), kPictureWidth);
  const int cx = l.left_stick ? 122 : 262, other = l.left_stick ? 262 : 122, cy = 106;
  // The knob sits 32 pixels out along the push.
  EXPECT_TRUE(orange(image.get_pixel(cx + 32 * l.dx, cy + 32 * l.dy)));
  EXPECT_FALSE(orange(image.get_pixel(cx - 32 * l.dx, cy - 32 * l.dy)));
  EXPECT_FALSE(orange(image.get_pixel(cx, cy))) << "the centre shows where it starts";
  EXPECT_EQ(orange_in(image, other - 40, cy - 40, other + 40, cy + 40), 0) << "the other stick";
  // The arrow outside the gimbal points the same way.
  EXPECT_TRUE(orange(image.get_pixel(cx + 60 * l.dx, cy + 60 * l.dy)));
}

INSTANTIATE_TEST_SUITE_P(Steps, StepPictures,
                         testing::Values(Lit{StepPicture::yaw, true, -1, 0},
                                         Lit{StepPicture::throttle, true, 0, 1},
                                         Lit{StepPicture::roll, false, -1, 0},
                                         Lit{StepPicture::pitch, false, 0, 1}));

TEST(StepPictures, NamesRoundTripAndUnknownNamesHaveNone) {
  for (StepPicture p : {StepPicture::centre, StepPicture::yaw, StepPicture::throttle,
                        StepPicture::roll, StepPicture::pitch, StepPicture::done})
    EXPECT_EQ(step_picture_from_name(step_picture_name(p)), p);
  EXPECT_FALSE(step_picture_from_name("rounded").has_value());
}

TEST(StepPictures, CentreAndDoneLightNoStickAndEveryPictureHasItsCaption) {
  for (StepPicture p : {StepPicture::centre, StepPicture::done}) {
    const Image2D image = draw_step_picture(p);
    EXPECT_EQ(orange_in(image, 0, 0, image.width(), image.height()), 0);
  }
  for (StepPicture p : {StepPicture::centre, StepPicture::yaw, StepPicture::throttle,
                        StepPicture::roll, StepPicture::pitch, StepPicture::done}) {
    const Image2D image = draw_step_picture(p);
    int white = 0;
    for (int y = kPictureHeight - 40; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) white += image.get_pixel(x, y) == Vec4{1, 1, 1, 1};
    EXPECT_GT(white, 100) << step_picture_name(p);
  }
}

}  // namespace
}  // namespace uptilt::controller_setup
