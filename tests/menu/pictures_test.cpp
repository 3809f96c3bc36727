// The menu's program-drawn pictures by the names its scene uses.

#include "menu/menu_pictures.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "platform/render/image2d.h"

namespace uptilt {
namespace {

namespace mp = menu_pictures;

const char* const kSceneries[] = {"desert",  "island",    "meadow",   "playground",
                                  "carpark", "twotowers", "generator"};

// Share of the pixels in rows y0 … y1 − 1 with alpha above one half.
double opaque_share(const Image2D& im, int y0, int y1) {
  int n = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < im.width(); ++x, ++all) n += im.get_pixel(x, y).w > 0.5f;
  return static_cast<double>(n) / all;
}

std::vector<uint8_t> bytes(const Image2D& im) {
  const uint8_t* p = im.data();
  return {p, p + static_cast<size_t>(im.width() * im.height() * 4)};
}

TEST(MenuPictures, TheLogoFillsOnlyTheTopBandOfThePanel) {
  const auto logo = mp::make("logo");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->width(), mp::kPanelWidth);
  EXPECT_EQ(logo->height(), mp::kPanelHeight);
  EXPECT_EQ(opaque_share(*logo, 0, mp::kPanelHeight - 160), 0.0) << "the sceneries show through";
  EXPECT_GT(opaque_share(*logo, mp::kPanelHeight - 150, mp::kPanelHeight), 0.3);
}

TEST(MenuPictures, TheHelpIsAnOpaquePanelWithTextInEverySection) {
  const auto help = mp::make("help");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->width(), mp::kPanelWidth);
  EXPECT_EQ(opaque_share(*help, 0, help->height()), 1.0);
  // Each of the three method cards and the modes strip holds light (text) pixels.
  auto light_in = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Vec4 c = help->get_pixel(x, y);
        n += c.x + c.y + c.z > 2.4f;
      }
    return n;
  };
  EXPECT_GT(light_in(15, 265, 190, 470), 300) << "keyboard";
  EXPECT_GT(light_in(275, 525, 190, 470), 300) << "touch sticks";
  EXPECT_GT(light_in(535, 785, 190, 470), 300) << "controller";
  EXPECT_GT(light_in(15, 785, 12, 178), 300) << "touch modes and shortcuts";
}

TEST(MenuPictures, EverySceneryHasItsOwnOpaquePreviewWithADarkLabelBand) {
  std::vector<std::vector<uint8_t>> seen;
  for (const char* s : kSceneries) {
    const auto p = mp::make(std::string("preview_") + s);
    ASSERT_TRUE(p) << s;
    EXPECT_EQ(p->width(), mp::kPreviewWidth);
    EXPECT_EQ(p->height(), mp::kPreviewHeight);
    EXPECT_EQ(opaque_share(*p, 0, p->height()), 1.0) << s;
    // The bottom rows carry the button's white label: darker than the picture above.
    auto luminance = [&](int y0, int y1) {
      double sum = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < p->width(); ++x) {
          const Vec4 c = p->get_pixel(x, y);
          sum += c.x + c.y + c.z;
        }
      return sum / ((y1 - y0) * p->width());
    };
    EXPECT_LT(luminance(0, 8), luminance(40, 60)) << s;
    std::vector<uint8_t> picture = bytes(*p);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), picture), seen.end())
        << s << " looks like another scenery";
    seen.push_back(std::move(picture));
  }
}

TEST(MenuPictures, TheLoadingPictureHasThePreviewSizeAndTheBackdropIsOpaque) {
  const auto p = mp::make("loading");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width(), mp::kPreviewWidth);
  EXPECT_EQ(p->height(), mp::kPreviewHeight);
  const auto backdrop = mp::make("backdrop");
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(opaque_share(*backdrop, 0, backdrop->height()), 1.0);
}

TEST(MenuPictures, NamesWithoutADrawingGiveNone) {
  for (const char* name : {"", "rounded", "preview_", "preview_moon", "Logo", "help "})
    EXPECT_EQ(mp::make(name), nullptr) << name;
  Image2D untouched(3, 3, Vec4{0.5f});
  const std::vector<uint8_t> before = bytes(untouched);
  EXPECT_FALSE(mp::paint_preview(untouched, "moon"));
  EXPECT_EQ(untouched.width(), 3);
  EXPECT_EQ(bytes(untouched), before);
}

}  // namespace
}  // namespace uptilt
