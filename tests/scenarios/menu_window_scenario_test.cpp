// The menu in a real window (`uptilt --console`): from the menu to a flight of the meadow and
// back, and the resolution option drawing the frame at half size in full screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_process.h"

namespace uptilt::test {
namespace {

class MenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
    // As the other window processes: GL and X libraries unload before a sanitizer's leak check.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          (std::string("uptilt_menu_window_") + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Never the player's own store.
  std::string prefs() const { return (dir / "prefs").string(); }

  std::filesystem::path dir;
};

TEST_F(MenuWindow, FromTheMenuToAFlightOfTheMeadowAndBack) {
  GameProcess game({"--console", "--prefs", prefs()});
  Json r = game.send("scene");
  ASSERT_EQ(r["ok"], true) << game.error_output();
  EXPECT_EQ(r["index"], 0) << "the window opens at the menu";
  ASSERT_EQ(game.send("click button_keyboard")["ok"], true);
  ASSERT_EQ(game.send("click button_meadow")["ok"], true);
  ASSERT_EQ(game.send("frames 3")["ok"], true);
  EXPECT_EQ(game.send("scene")["index"], 8);

  const double start = game.send("get qav250")["position"][1];
  game.send("key w down");
  game.send("frames 40");
  game.send("key w up");
  game.send("frames 5");
  EXPECT_GT(game.send("get qav250")["position"][1].get<double>(), start + 0.5)
      << "keyboard throttle lifts the quad";

  game.send("tap escape");
  game.send("frames 2");
  EXPECT_EQ(game.send("scene")["index"], 0) << "Escape leads back to the menu";
  ASSERT_EQ(game.send("click button_meadow")["ok"], true);
  ASSERT_EQ(game.send("frames 3")["ok"], true);
  ASSERT_EQ(game.send("click Quitbutton")["ok"], true);
  EXPECT_EQ(game.send("scene")["index"], 0) << "the HUD's quit leads back to the menu";

  const auto png = dir / "menu.png";
  ASSERT_EQ(game.send("screenshot " + png.string())["ok"], true);
  EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a drawn menu, not a blank frame";
  const Json quit = game.send("click button_quit");
  EXPECT_EQ(quit["ok"], true) << quit.dump() << game.error_output();
  EXPECT_EQ(game.finish(), 0);
}

TEST_F(MenuWindow, AStoredHalfResolutionDrawsAtHalfSizeInFullScreen) {
  GameProcess game({"--console", "--prefs", prefs()});
  ASSERT_EQ(game.send("scene")["ok"], true) << game.error_output();
  game.send("pref set resolutionx 1280");
  game.send("pref set resolutiony 720");
  game.send("pref set resolution 1");
  game.send("load 0");
  game.send("frames 105");  // the window runs frames between console lines too
  EXPECT_EQ(game.send("scene")["screen"], Json::array({640, 360}));
  EXPECT_EQ(game.send("text button_resolution")["text"], "Low (640x360)");
  game.send("click button_resolution");
  game.send("frames 2");
  EXPECT_EQ(game.send("scene")["screen"], Json::array({1280, 720}));
  EXPECT_EQ(game.send("text button_resolution")["text"], "High (1280x720)");
  EXPECT_EQ(game.send("quit")["ok"], true);
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace uptilt::test
