#pragma once
// A flight scene in the real executable, read the way a player sees the flight screen: views,
// labels, tints, opacities and the store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {

constexpr double kTol = 1e-6;

// One game on a flight scene, with the readings a player would see.
struct Hud {
  explicit Hud(std::vector<std::string> extra = {}, int scene = 8) {
    std::vector<std::string> args = {"--headless", "--scene", std::to_string(scene)};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<GameProcess>(args);
  }

  Json send(const std::string& line) { return game->send(line); }
  Json component(const std::string& object, const std::string& cls) {
    const Json o = send("get " + object);
    EXPECT_EQ(o["ok"], true) << object;
    return o["components"][cls];
  }
  bool camera_on(const std::string& object) { return component(object, "Camera")["enabled"]; }
  bool listener_on(const std::string& object) {
    return component(object, "AudioListener")["enabled"];
  }
  Json rect(const std::string& object) { return component(object, "Camera")["rect"]; }
  double fov(const std::string& object) { return component(object, "Camera")["fov"]; }
  std::string text(const std::string& object) { return send("text " + object)["text"]; }
  Json tint(const std::string& object) { return component(object, "Image")["color"]; }
  double alpha(const std::string& object) { return component(object, "CanvasGroup")["alpha"]; }
  Json hud(const std::string& field) { return send("field Canvas GUImanager " + field)["value"]; }
  Json pref(const std::string& key) { return send("pref get " + key)["value"]; }
  void set(const std::string& key, int value) {
    send("pref set " + key + " " + std::to_string(value));
  }
  Json state() { return send("scene"); }
  void load(int scene = 8) { ASSERT_EQ(send("load " + std::to_string(scene))["ok"], true); }
  // Taps the keys in one frame and runs it.
  void tap(const std::vector<std::string>& keys) {
    for (const auto& k : keys) ASSERT_EQ(send("tap " + k)["ok"], true) << k;
    send("frames 1");
  }
  void click(const std::string& button) { ASSERT_EQ(send("click " + button)["ok"], true); }
  // A mark on the running scene; a reload builds the scene afresh without it.
  void mark() { send("setfield Canvas Canvas sort_order 7"); }
  bool reloaded() { return send("field Canvas Canvas sort_order")["value"] != 7; }

  std::unique_ptr<GameProcess> game;
};

}  // namespace uptilt::test
