// `uptilt --console`: the console in a window, over pipes, as a script drives it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_process.h"

namespace uptilt::test {
namespace {

std::string read_start(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  return s.substr(0, static_cast<size_t>(in.gcount()));
}

class WindowProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./test starts Xvfb)";
    // A sanitized game in a window unloads the GL and X libraries before its leak check, which
    // then reports their start-up allocations without a name to suppress them by. The game's
    // own code is leak-checked headless and in-process (loop_test).
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }
};

TEST_F(WindowProcess, ConsoleRunsBetweenFramesAndTheInputsEndQuits) {
  GameProcess game(
      {"--console", "--assets", fixture_assets(), "--width", "800", "--height", "450"});
  Json r = game.send("scene");
  ASSERT_TRUE(r["ok"]) << r.dump() << game.error_output();
  EXPECT_EQ(r["screen"], Json::array({800, 450}));

  r = game.send("frames 5");
  ASSERT_TRUE(r["ok"]) << r.dump();
  EXPECT_EQ(r["frames"], 5);
  r = game.send("scene");
  EXPECT_GE(r["frame"].get<int>(), 5) << "frames run between lines too";

  const auto png = std::filesystem::temp_directory_path() / "uptilt_window_console.png";
  std::filesystem::remove(png);
  r = game.send("screenshot " + png.string());
  ASSERT_TRUE(r["ok"]) << r.dump() << game.error_output();
  EXPECT_EQ(read_start(png.string(), 8), "\x89PNG\r\n\x1a\n") << "written before the reply";
  std::filesystem::remove(png);
  EXPECT_FALSE(game.send("screenshot")["ok"]) << "no path";
  EXPECT_EQ(game.finish(), 0);
}

TEST_F(WindowProcess, QuitEndsTheWindowAndWritesTheStore) {
  const auto prefs = std::filesystem::temp_directory_path() / "uptilt_window_prefs";
  std::filesystem::remove(prefs);
  GameProcess game({"--console", "--assets", fixture_assets(), "--prefs", prefs.string()});
  ASSERT_TRUE(game.send("pref set window_test 7")["ok"]);
  ASSERT_TRUE(game.send("quit")["ok"]);
  EXPECT_EQ(game.finish(), 0);
  std::ifstream in(prefs);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("window_test"), std::string::npos) << text;
  std::filesystem::remove(prefs);
}

TEST(WindowlessProcess, NoDisplaySaysSoAndFails) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto prefs = std::filesystem::temp_directory_path() / "uptilt_windowless_prefs";
  const RunResult r = run_game({"--assets", fixture_assets(), "--prefs", prefs.string()});
  std::filesystem::remove(prefs);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace uptilt::test
