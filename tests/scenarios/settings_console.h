#pragma once
// The settings screen (scene 2) in the real executable, read the way a player sees it: slider
// positions, labels, the graph's pixels, opacities and the store.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {

constexpr double kDegreesPerRadian = 57.3;  // the screen's readout factor

// One game on the settings screen.
struct Settings {
  explicit Settings(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--scene", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<GameProcess>(args);
  }
  Json send(const std::string& line) { return game->send(line); }
  std::string text(const std::string& object) { return send("text " + object)["text"]; }
  double value(const std::string& slider) {
    return send("get " + slider)["components"]["Slider"]["value"].get<double>();
  }
  void move(const std::string& slider, double v) {
    ASSERT_EQ(send("slider " + slider + " " + std::to_string(v))["ok"], true) << slider;
  }
  void click(const std::string& button) { ASSERT_EQ(send("click " + button)["ok"], true); }
  Json pref(const std::string& key) { return send("pref get " + key)["value"]; }
  void set(const std::string& key, int v) { send("pref set " + key + " " + std::to_string(v)); }
  double alpha(const std::string& object) {
    return send("get " + object)["components"]["CanvasGroup"]["alpha"].get<double>();
  }
  int drawings() { return send("field Canvas settingsscript expo_drawings")["value"]; }
  int scene() { return send("scene")["index"]; }
  // The number in a rate label: "Yaw  1,087 deg/s" gives 1087.
  double rate(const std::string& slider) {
    std::string digits;
    for (char c : text(slider))
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') digits += c;
    return std::stod(digits);
  }
  // Curve colour at (x, y) of the graph on screen.
  bool curve_at(int x, int y) {
    const Json p = send("pixel expograf " + std::to_string(x) + " " + std::to_string(y))["rgba"];
    return std::abs(p[0].get<double>() - 0.3) < 0.01 && std::abs(p[1].get<double>() - 0.4) < 0.01 &&
           std::abs(p[2].get<double>() - 0.5) < 0.01;
  }

  std::unique_ptr<GameProcess> game;
};

constexpr const char* kFlightKeys[] = {
    "throttlerate", "yawrate",   "cyclicrate", "selflevelingmaxangle",
    "cameraangle",  "cameraFOV", "mass",       "drag",
    "angulardrag",  "gravity",   "expo_ny",    "superexpo"};
constexpr const char* kFlightSliders[] = {
    "Sliderthrottle",    "Slideryaw",       "Slidercyclic", "Sliderselflevelingmaxangle",
    "Slidercameraangle", "SlidercameraFOV", "Slidermass",   "Sliderdrag",
    "Sliderangulardrag", "Slidergravity",   "Sliderexpo",   "Slidersuperexpo"};

}  // namespace uptilt::test
