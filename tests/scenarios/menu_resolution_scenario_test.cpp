// The menu's resolution option around its frames: the native size recorded at frame 100, the
// label settling there, presses before frame 101 changing only the label, and a stored half
// resolution taking effect at frame 103. Headless, a requested resolution becomes the screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menu_console.h"

namespace uptilt::test {
namespace {

const Json kStart = Json::array({1280, 720});

TEST(MenuResolution, AnEmptyStoreRecordsTheScreenAtFrameHundredAndReadsHigh) {
  Menu m;
  m.frames(99);
  EXPECT_EQ(m.pref("resolutionx"), nullptr);
  EXPECT_EQ(m.text("button_resolution"), "Resolution") << "the scene's own label until then";
  m.frames(1);
  EXPECT_EQ(m.pref("resolutionx"), 1280);
  EXPECT_EQ(m.pref("resolutiony"), 720);
  EXPECT_EQ(m.text("button_resolution"), "High");
  m.frames(10);
  EXPECT_EQ(m.screen(), kStart) << "full resolution asks for no change";
}

TEST(MenuResolution, ARecordedSizeOtherThanTheScreenReadsLowAndIsKept) {
  auto m = Menu::with({{"resolutionx", 1000}, {"resolutiony", 600}});
  m->frames(100);
  EXPECT_EQ(m->text("button_resolution"), "Low");
  EXPECT_EQ(m->pref("resolutionx"), 1000);
}

TEST(MenuResolution, PressesBeforeFrameHundredOneOnlyChangeTheLabel) {
  Menu m;
  m.frames(50);
  m.click("button_resolution");
  EXPECT_EQ(m.pref("resolution"), 1);
  EXPECT_EQ(m.text("button_resolution"), "...go low...");
  m.click("button_resolution");
  EXPECT_EQ(m.pref("resolution"), 0);
  EXPECT_EQ(m.text("button_resolution"), "stay like this...");
  m.click("button_resolution");
  m.frames(50);  // frame 100: a stored 1 leaves the label alone
  EXPECT_EQ(m.text("button_resolution"), "...go low...");
  EXPECT_EQ(m.screen(), kStart);
  m.frames(2);
  EXPECT_EQ(m.screen(), kStart) << "not before frame 103";
  m.frames(1);
  EXPECT_EQ(m.screen(), Json::array({640, 360})) << "half the size recorded at frame 100";
  EXPECT_EQ(m.text("button_resolution"), "Low (640x360)");
}

struct HalfCase {
  int width, height;
  int half_width, half_height;
};

void PrintTo(const HalfCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class HalfResolution : public testing::TestWithParam<HalfCase> {};

TEST_P(HalfResolution, AStoredHalfTakesEffectAtFrameHundredThreeTruncated) {
  const HalfCase& c = GetParam();
  auto m = Menu::with({{"resolutionx", c.width}, {"resolutiony", c.height}, {"resolution", 1}});
  m->frames(102);
  EXPECT_EQ(m->screen(), kStart);
  m->frames(1);
  EXPECT_EQ(m->screen(), Json::array({c.half_width, c.half_height}));
  EXPECT_EQ(m->text("button_resolution"),
            "Low (" + std::to_string(c.half_width) + "x" + std::to_string(c.half_height) + ")");
  EXPECT_EQ(m->pref("resolutionx"), c.width) << "a recorded size is not recorded again";
}

INSTANTIATE_TEST_SUITE_P(Menu, HalfResolution,
                         testing::Values(HalfCase{1280, 800, 640, 400},
                                         HalfCase{1081, 721, 540, 360}));

TEST(MenuResolution, APressAtFrameHundredOneStoresButAppliesNothing) {
  auto m = Menu::with({{"resolutionx", 1280}, {"resolutiony", 800}});
  m->frames(101);
  m->click("button_resolution");
  EXPECT_EQ(m->pref("resolution"), 1);
  EXPECT_EQ(m->text("button_resolution"), "High") << "the label of frame 100 stays";
  m->frames(1);
  EXPECT_EQ(m->screen(), kStart);
  m->frames(1);  // frame 103 applies the stored 1
  EXPECT_EQ(m->screen(), Json::array({640, 400}));
}

TEST(MenuResolution, PressesAfterFrameHundredOneApplyAtOnce) {
  auto m = Menu::with({{"resolutionx", 1280}, {"resolutiony", 800}, {"resolution", 1}});
  m->frames(110);
  m->click("button_resolution");
  EXPECT_EQ(m->pref("resolution"), 0);
  m->frames(1);
  EXPECT_EQ(m->screen(), Json::array({1280, 800}));
  EXPECT_EQ(m->text("button_resolution"), "High (1280x800)");
  m->click("button_resolution");
  m->frames(1);
  EXPECT_EQ(m->screen(), Json::array({640, 400}));
  EXPECT_EQ(m->text("button_resolution"), "Low (640x400)");
}

TEST(MenuResolution, TheCountStartsAgainWhenTheMenuIsEnteredAgain) {
  auto m = Menu::with({{"resolutionx", 1280}, {"resolutiony", 800}});
  m->frames(150);
  m->click("button_settings");
  ASSERT_EQ(m->index(), 2);
  m->load(0);
  EXPECT_EQ(m->field("counter"), 0);
  m->click("button_resolution");
  EXPECT_EQ(m->text("button_resolution"), "...go low...") << "before frame 101 again";
}

}  // namespace
}  // namespace uptilt::test
