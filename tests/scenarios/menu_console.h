#pragma once
// The main menu in the real executable, read the way a player sees it: labels, tints,
// opacities, pictures, the screen and the store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {

// Asset folders built by the test's CMake file: the real menu with a stub scene at every index
// it leads to, and the real menu alone.
std::string menu_with_stubs_assets();
std::string menu_only_assets();

struct Menu {
  explicit Menu(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<GameProcess>(args);
  }
  // A store filled before the menu's set-up: the game starts on a stub scene, the keys are
  // written, then the menu is loaded.
  static std::unique_ptr<Menu> with(const std::vector<std::pair<std::string, int>>& prefs,
                                    std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--assets", menu_with_stubs_assets(), "--scene", "2"});
    auto m = std::make_unique<Menu>(extra);
    for (const auto& [key, value] : prefs) m->set(key, value);
    m->load(0);
    return m;
  }

  Json send(const std::string& line) { return game->send(line); }
  Json component(const std::string& object, const std::string& cls) {
    const Json o = send("get " + object);
    EXPECT_EQ(o["ok"], true) << object;
    return o["components"][cls];
  }
  std::string text(const std::string& object) { return send("text " + object)["text"]; }
  Json tint(const std::string& object) { return component(object, "Image")["color"]; }
  std::string picture(const std::string& object) { return component(object, "Image")["picture"]; }
  double alpha(const std::string& object) { return component(object, "CanvasGroup")["alpha"]; }
  Json field(const std::string& name) {
    return send("field Canvas menu_guimanagerscript " + name)["value"];
  }
  Json pref(const std::string& key) { return send("pref get " + key)["value"]; }
  void set(const std::string& key, int value) {
    ASSERT_EQ(send("pref set " + key + " " + std::to_string(value))["ok"], true);
  }
  Json state() { return send("scene"); }
  int index() { return state()["index"]; }
  Json screen() { return state()["screen"]; }
  void load(int scene) { ASSERT_EQ(send("load " + std::to_string(scene))["ok"], true); }
  void frames(int n) { ASSERT_EQ(send("frames " + std::to_string(n))["ok"], true); }
  void click(const std::string& button) {
    ASSERT_EQ(send("click " + button)["ok"], true) << button;
  }

  std::unique_ptr<GameProcess> game;
};

inline void expect_rgba(const Json& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i].get<double>(), want[i], 1e-6) << i;
}

}  // namespace uptilt::test
